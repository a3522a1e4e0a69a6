#!/usr/bin/env bash
# The layering check: every quoted #include of the program's sources, and
# every etheron_* library a program target links, must run down the floors
# of scripts/layers.rules or stay in its room. Prints each offence and fails
# when there is one.
#   scripts/check-layers.sh [root]
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
rules=$root/scripts/layers.rules
cd "$root" || exit 2

declare -A floor_of
rooms=()
n=0
while read -r line; do
  line=${line%%#*}
  [ -z "${line// /}" ] && continue
  n=$((n + 1))
  for room in $line; do
    floor_of[$room]=$n
    rooms+=("$room")
  done
done <"$rules"

# The room of a path: the longest room that is the path or a folder above it.
room_of() {
  local path=$1 best="" room
  for room in "${rooms[@]}"; do
    if [[ $path == "$room" || $path == "$room"/* ]] && [ ${#room} -gt ${#best} ]; then best=$room; fi
  done
  printf '%s' "$best"
}

# May a file of room `from` use room `to`?
allowed() {
  local from=$1 to=$2
  [ "$from" = "$to" ] && return 0
  [ -n "$to" ] && [ "${floor_of[$to]}" -lt "${floor_of[$from]}" ]
}

say() { # from-room to-room
  if [ -z "$2" ]; then
    echo "outside the floors"
  elif [ "${floor_of[$2]}" -eq "${floor_of[$1]}" ]; then
    echo "sideways: $1 and $2 share floor ${floor_of[$1]}"
  else
    echo "upwards: $1 is on floor ${floor_of[$1]}, $2 on floor ${floor_of[$2]}"
  fi
}

offences=0
checked=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  from=$(room_of "$file")
  [ -z "$from" ] && continue
  checked=$((checked + 1))
  dir=$(dirname "$file")
  while IFS=: read -r lineno target; do
    # A quoted include is found beside the including file first, then from
    # the root (the include directory of every target).
    if [ -e "$dir/$target" ]; then
      resolved=$(realpath -m --relative-to="$root" "$dir/$target")
    else
      resolved=$(realpath -m --relative-to="$root" "$target")
    fi
    to=$(room_of "$resolved")
    if ! allowed "$from" "$to"; then
      echo "$file:$lineno: includes \"$target\" ($(say "$from" "$to"))"
      offences=$((offences + 1))
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(git ls-files --cached --others --exclude-standard '*.h' '*.hpp' '*.cpp' '*.c' '*.rc' '*.inl')

# The libraries: which room defines each etheron_* target, then what every
# program target links.
declare -A lib_room
while IFS= read -r cmake; do
  [ -f "$cmake" ] || continue
  d=$(dirname "$cmake")
  for lib in $(tr '\n' ' ' <"$cmake" | grep -oE 'add_library\([[:space:]]*etheron_[A-Za-z0-9_]+' |
               sed -E 's/add_library\([[:space:]]*//'); do
    lib_room[$lib]=$(room_of "$d")
  done
done < <(git ls-files --cached --others --exclude-standard 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake')
while IFS= read -r cmake; do
  [ -f "$cmake" ] || continue
  from=$(room_of "$(dirname "$cmake")")
  [ -z "$from" ] && continue
  while read -r target libs; do
    for lib in $libs; do
      [[ $lib == etheron_* ]] || continue
      to=${lib_room[$lib]-}
      [ -z "$to" ] && continue  # defined by the bench (sim, tests)
      if ! allowed "$from" "$to"; then
        echo "$cmake: $target links $lib ($(say "$from" "$to"))"
        offences=$((offences + 1))
      fi
    done
  done < <(tr '\n' ' ' <"$cmake" | grep -oE 'target_link_libraries\([^)]*\)' |
           sed -E 's/target_link_libraries\([[:space:]]*//; s/\)$//; s/(PUBLIC|PRIVATE|INTERFACE)//g')
done < <(git ls-files --cached --others --exclude-standard 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake')

if [ "$offences" -ne 0 ]; then
  echo "layering check: $offences offence(s) against scripts/layers.rules"
  exit 1
fi
echo "layering check: $checked files, every include and link runs down the floors"
