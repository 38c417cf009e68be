#!/usr/bin/env bash
# Quick start: install what is missing, build, and run build/showroom. Arguments pass through
# (see build/showroom --help). With a working X display the viewer opens in a window; without
# one it renders headless under xvfb-run and writes its screenshot into out/.
# Usage: scripts/run.sh [showroom options]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"
[ "$jobs" -gt 4 ] && jobs=4
build="${SHOWROOM_BUILD_DIR:-$root/build}"
cmake -G Ninja -S "$root" -B "$build"
ninja -C "$build" -j "$jobs" showroom
cd "$root"

display_works() {
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    xdpyinfo >/dev/null 2>&1
    return
  fi
  # Without xdpyinfo: a local display ":N" needs its socket; anything else is trusted.
  case "$DISPLAY" in
    :*) num="${DISPLAY#:}"; num="${num%%.*}"; [ -S "/tmp/.X11-unix/X$num" ] ;;
    *) return 0 ;;
  esac
}

if display_works; then
  exec "$build/showroom" "$@"
fi

args=("$@")
has_shot=0
null_backend=0
prev=""
for a in "$@"; do
  case "$a" in
    --screenshot|--screenshot=*|--screenshot-at|--screenshot-at=*|--help|-h) has_shot=1 ;;
    --backend=null) null_backend=1 ;;
  esac
  [ "$prev" = "--backend" ] && [ "$a" = "null" ] && null_backend=1
  prev="$a"
done
if [ "$null_backend" -eq 1 ]; then
  # Logic only: no display needed, nothing to picture.
  exec "$build/showroom" --headless "${args[@]}"
fi
mkdir -p "$root/out"
if [ "$has_shot" -eq 0 ]; then
  args+=(--screenshot "$root/out/showroom.png")
fi
echo "run: no usable X display (DISPLAY='${DISPLAY:-}'): rendering headless under xvfb-run;" \
     "screenshots go to $root/out/ (default $root/out/showroom.png)" >&2
# A random first display number: two runs starting together rarely pick the same one.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24" "$build/showroom" --headless "${args[@]}"
