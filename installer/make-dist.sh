#!/usr/bin/env bash
# Lays out what Etheron ships and writes the installer and the portable zip.
#   make-dist.sh VERSION PUBLISHER OUTDIR ETHERON_EXE IN_ETHERON_DLL SIMCARD_FILE...
# The simulated card's files (the driver library and whatever plays its
# stations) are the last arguments. Run by the build's "dist" target.
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$1 publisher=$2 out=$3 exe=$4 plugin=$5
shift 5
simcard=("$@")
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$out/stage

rm -rf "$stage"
mkdir -p "$stage/program/skins" "$stage/simcard" "$stage/plugin"
cp "$exe" "$stage/program/Etheron.exe"
for skin in "$src"/skins/*/; do
  # skins/art holds the generator of the skins' bitmaps, not a skin.
  [ -f "$skin/skin.ini" ] && cp -r "$skin" "$stage/program/skins/"
done
# The README as a Windows text file.
sed 's/\r$//; s/$/\r/' "$src/README.md" >"$stage/program/README.txt"
cp "$src/app/resources/Etheron.ini" "$stage/Etheron.ini"
cp "$src/app/resources/etheron.ico" "$stage/etheron.ico"
cp "$plugin" "$stage/plugin/in_etheron.dll"
for f in "${simcard[@]}"; do cp "$f" "$stage/simcard/"; done
# What ships carries no debugging information (the static runtime brings
# most of it): half the size.
find "$stage" -name '*.exe' -o -name '*.dll' | while read -r f; do "${STRIP:-i686-w64-mingw32-strip}" "$f"; done

# Every staged file once, for the installer and the uninstaller alike.
win() { printf '%s' "$1" | tr / '\\'; }
{
  echo '; Written by installer/make-dist.sh.'
  echo '!macro EtheronProgramInstall'
  (cd "$stage/program" && find . -type d | sort) | while read -r d; do
    d=${d#.}
    echo "  SetOutPath \"\$INSTDIR$(win "$d")\""
    (cd "$stage/program/$d" && find . -maxdepth 1 -type f | sort) | while read -r f; do
      echo "  File \"$stage/program$d/${f#./}\""
    done
  done
  echo '!macroend'
  echo '!macro EtheronProgramRemove'
  (cd "$stage/program" && find . -type f | sort) | while read -r f; do
    echo "  Delete \"\$INSTDIR\\$(win "${f#./}")\""
  done
  (cd "$stage/program" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
    echo "  RMDir \"\$INSTDIR\\$(win "${d#./}")\""
  done
  echo '!macroend'
  echo '!macro EtheronSimCardInstall'
  for f in "$stage"/simcard/*; do
    echo "  !insertmacro EtheronSimFile \"${f##*/}\" \"$f\""
  done
  echo '!macroend'
  echo '!macro EtheronSimCardRemove un'
  for f in "$stage"/simcard/*; do
    echo "  !insertmacro EtheronSimFileRemove \"\${un}\" \"${f##*/}\""
  done
  echo '!macroend'
} >"$stage/files.nsh"

setup=$out/Etheron-$version-setup.exe
makensis -V2 -NOCD "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DSTAGE=$stage" "-DOUTFILE=$setup" \
  "$src/installer/Etheron.nsi"

# The zip unpacks into one folder that runs as it is: the settings file beside
# the program, the simulated card, and the plug-in to copy into the player.
portable=$out/portable/Etheron-$version
rm -rf "$out/portable"
mkdir -p "$portable"
cp -r "$stage/program/." "$stage/Etheron.ini" "$stage/plugin/in_etheron.dll" "$portable/"
cp "$stage/simcard/"* "$portable/"
zip=$out/Etheron-$version-portable.zip
rm -f "$zip"
(cd "$out/portable" && zip -q -X -r -9 "$zip" "Etheron-$version")
