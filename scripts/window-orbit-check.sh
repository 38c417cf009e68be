#!/bin/bash
# Drives the window host under a private Xvfb with xdotool (apt-get install xdotool): a
# left-button drag of 180 pixels to the right, then wheel notches back and forth, and captures
# the screen after each into OUT (default out/window-orbit). Usage: window-orbit-check.sh [BUILD] [OUT]
# Expected: the drag turns the view 90 degrees (front-right to rear-right of the car); ten
# notches back zoom out (the car smaller), fifteen forward zoom in (the car larger).
set -u
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${2:-out/window-orbit}
DISPLAY_NUMBER=${DISPLAY_NUMBER:-77}
mkdir -p "$OUT"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x720x24 -nolisten tcp > "$OUT/xvfb.log" 2>&1 &
XPID=$!
trap 'kill $APID $XPID 2>/dev/null' EXIT
sleep 1
export DISPLAY=":$DISPLAY_NUMBER"
"$BUILD/showroom" --size 1280x720 --log "$OUT/showroom.log" > "$OUT/showroom.out" 2>&1 &
APID=$!
WID=$(xdotool search --sync --onlyvisible --pid "$APID" | head -1)
sleep 6
import -window root "$OUT/0-start.png"
# The drag starts on the floor left of the car (window pixels, origin top-left).
xdotool mousemove --window "$WID" 300 520
sleep 0.3
xdotool mousedown 1
for i in $(seq 1 18); do xdotool mousemove_relative -- 10 0; sleep 0.05; done
sleep 0.2
xdotool mouseup 1
sleep 4
import -window root "$OUT/1-dragged.png"
# Each notch is 0.1 on the wheel axis, 0.4 units of distance.
xdotool mousemove --window "$WID" 640 600
for i in $(seq 1 10); do xdotool click 5; sleep 0.05; done
sleep 4
import -window root "$OUT/2-wheel-back.png"
for i in $(seq 1 15); do xdotool click 4; sleep 0.05; done
sleep 4
import -window root "$OUT/3-wheel-forward.png"
