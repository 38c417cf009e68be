#!/bin/bash
# Drives the menu in the window host under a private Xvfb with xdotool (apt-get install xdotool),
# with the region set to EU so both wheel sets are offered, and captures the screen after each
# step into OUT (default out/window-menu). Usage: window-menu-check.sh [BUILD] [OUT]
# Expected: the menu opens; a drag on the colour row snaps it to the next colour and the car
# takes it; a tap on a wheel opens level 1 of the wheels; a tap on the second set applies it.
set -u
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${2:-out/window-menu}
DISPLAY_NUMBER=${DISPLAY_NUMBER:-78}
mkdir -p "$OUT"
printf '{ "REGION": "EU" }\n' > "$OUT/prefs.json"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x720x24 -nolisten tcp > "$OUT/xvfb.log" 2>&1 &
XPID=$!
trap 'kill $APID $XPID 2>/dev/null' EXIT
sleep 1
export DISPLAY=":$DISPLAY_NUMBER"
"$BUILD/showroom" --size 1280x720 --prefs "$OUT/prefs.json" --log "$OUT/showroom.log" > "$OUT/showroom.out" 2>&1 &
APID=$!
WID=$(xdotool search --sync --onlyvisible --pid "$APID" | head -1)
sleep 6
click() { xdotool mousemove --window "$WID" "$1" "$2"; sleep 0.2; xdotool click 1; sleep "${3:-2}"; }
# Window pixels, origin top-left: the menu button at the top right.
click 1220 60 3
import -window root "$OUT/1-menu.png"
# The colour row, one option to the left.
xdotool mousemove --window "$WID" 1180 188
sleep 0.2
xdotool mousedown 1
for i in $(seq 1 8); do xdotool mousemove_relative -- -15 0; sleep 0.05; done
xdotool mouseup 1
sleep 3
import -window root "$OUT/2-colour.png"
click 1070 332 3
import -window root "$OUT/3-wheels.png"
click 1120 302 3
import -window root "$OUT/4-wheel-applied.png"
