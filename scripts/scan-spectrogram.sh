#!/usr/bin/env bash
# Draws the spectrogram of a recording made through the plug-in while the
# front panel scans up across the band (the end-to-end scan test, with the
# broadcaster on the air): docs/scan-spectrogram.png, and the recording in
# build/scan.wav.
#   scripts/scan-spectrogram.sh [OUT.png]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
out=${1:-docs/scan-spectrogram.png}
bash scripts/install-deps.sh
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/windows --target broadcast_program_wine_tests >/dev/null
rm -f build/scan.wav
ETHERON_SCAN_RECORDING="$root/build/scan.wav" ctest --test-dir build/windows --output-on-failure \
  -R 'OnTheAirWithProgram.ScanUpAcrossTheBand' >/dev/null
# Both channels mixed, the programmes' range (up to 4 kHz) over the whole run.
sox build/scan.wav -n remix - rate 8k spectrogram -x 1200 -y 360 -z 90 \
  -t "Scan up from 90.00 MHz to 106.50 MHz, recorded through the plug-in" -c "Etheron" -o "$out"
echo "spectrogram: $out (from build/scan.wav)"
