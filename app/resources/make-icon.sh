#!/usr/bin/env bash
# Draws etheron.ico (32x32 and 16x16): a dark radio face with a green scale
# and a tuning needle. Run from this folder; the output is committed.
set -euo pipefail
draw() { # draw SIZE OUT
  local s=$1
  convert -size 32x32 xc:none \
    -fill '#1c2430' -stroke '#8090a0' -draw 'roundrectangle 1,6 30,27 4,4' \
    -stroke none -fill '#102018' -draw 'rectangle 5,10 26,17' \
    -fill '#5affa0' -draw 'rectangle 6,13 25,14' \
    -fill '#ffd040' -draw 'rectangle 15,10 16,17' \
    -fill '#c0c8d0' -draw 'circle 9,22 11,22' -draw 'circle 22,22 24,22' \
    -resize ${s}x${s} "$2"
}
draw 32 /tmp/etheron-32.png
draw 16 /tmp/etheron-16.png
convert /tmp/etheron-32.png /tmp/etheron-16.png etheron.ico
