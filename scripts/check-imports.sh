#!/usr/bin/env bash
# Holds the shipped binaries to the oldest Windows they claim (Windows Vista,
# 6.0): each header's subsystem and OS version say 6.0, and every function
# each one imports is in the list of imports checked against Vista
# (installer/vista-imports.txt, "dll!function", from Microsoft's "minimum
# supported client" of each). A new import fails here until it is checked
# and listed; one newer than Vista needs a run-time lookup instead.
#   check-imports.sh BINARY...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
known=$here/../installer/vista-imports.txt
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
status=0
for f in "$@"; do
  dump=$("$objdump" -p "$f")
  for field in MajorSubsystemVersion:6 MinorSubsystemVersion:0 MajorOSystemVersion:6 MinorOSystemVersion:0; do
    have=$(awk -v k="${field%%:*}" '$1 == k {print $2}' <<<"$dump")
    if [ "$have" != "${field##*:}" ]; then
      echo "$f: ${field%%:*} is $have, not ${field##*:} (Windows Vista)" >&2
      status=1
    fi
  done
  # The import tables: "DLL Name: X" and then one "vma hint name" line each.
  unknown=$(awk '/DLL Name:/ {dll = tolower($3); next} /^$/ {dll = ""}
                 dll && $1 ~ /^[0-9a-f]+$/ && NF >= 3 {print dll "!" $3}' <<<"$dump" |
    sort -u | comm -23 - <(grep -v '^#' "$known" | sort -u))
  if [ -n "$unknown" ]; then
    echo "$f imports what installer/vista-imports.txt does not list as present in Windows Vista:" >&2
    sed 's/^/  /' <<<"$unknown" >&2
    status=1
  fi
done
[ $status = 0 ] && echo "check-imports: $# binaries claim Windows Vista and import only what it has"
exit $status
