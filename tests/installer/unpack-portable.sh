#!/usr/bin/env bash
# Unpacks the portable zip as a user would, into a folder of its own, for the
# installer tests to compare with and run from.
#   unpack-portable.sh PORTABLE_ZIP PORTABLE_DIR
set -euo pipefail
zip=$1 portable=$2
rm -rf "$portable" "$portable.tmp"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable.tmp"
mv "$portable.tmp"/*/* "$portable/"
rm -rf "$portable.tmp"
