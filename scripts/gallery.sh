#!/usr/bin/env bash
# Renders the gallery: headless screenshots of the main scene through the input scripts in
# data/input (default view, both menu levels, a colour change, each wheel set, the open doors and
# roof with their light, the inside views, a region change, the AR placement on the simulated
# floor, the virtual view) and a contact sheet of them, all into out/gallery/.
# Usage: scripts/gallery.sh [--docs]   (--docs also writes the downscaled sheet docs/gallery.png)
# SHOWROOM_BUILD_DIR picks the build (default build/); it is built first if its program is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/out/gallery"
build="${SHOWROOM_BUILD_DIR:-$root/build}"
docs=0
[ "${1:-}" = "--docs" ] && docs=1

# montage (ImageMagick) and xvfb-run come from Debian packages; install what is missing.
if ! command -v montage >/dev/null 2>&1 || ! command -v xvfb-run >/dev/null 2>&1; then
  bash "$root/scripts/install-deps.sh"
fi
if [ ! -x "$build/showroom" ]; then
  jobs="$(nproc)"
  [ "$jobs" -gt 4 ] && jobs=4
  cmake -G Ninja -S "$root" -B "$build"
  ninja -C "$build" -j "$jobs" showroom
fi

export MESA_EXTENSION_OVERRIDE="-GL_EXT_shader_framebuffer_fetch -GL_EXT_shader_framebuffer_fetch_non_coherent"
mkdir -p "$out"
rm -f "$out"/*.png
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

shots=()    # file names in sheet order
labels=()

# run NAME INPUT FRAMES REGION "SHOWROOM ARGS" FRAME:FILE:LABEL...   (INPUT, REGION "-" for none)
# Every run starts from a fresh preference file of its own, so one run's choice (a region picked
# through the panel) never leaks into the next.
run() {
  local name="$1" input="$2" frames="$3" region="$4" extra="$5"
  shift 5
  local args=(--headless --fixed-dt 0.0333 --size 1280x720 --frames "$frames" --data "$root/data")
  [ "$input" != "-" ] && args+=(--input "$root/data/input/$input")
  local shot
  for shot in "$@"; do
    local frame="${shot%%:*}" rest="${shot#*:}"
    local file="${rest%%:*}" label="${rest#*:}"
    args+=(--screenshot-at "$frame:$out/$file.png")
    shots+=("$file")
    labels+=("$label")
  done
  # shellcheck disable=SC2206
  local more=($extra)
  local prefs="$tmp/$name.json"
  rm -f "$prefs"
  [ "$region" != "-" ] && printf '{ "REGION": "%s" }\n' "$region" > "$prefs"
  echo "gallery: $name" >&2
  (cd "$root" && xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x720x24" \
      "$build/showroom" "${args[@]}" --prefs "$prefs" ${more[@]+"${more[@]}"} >"$tmp/$name.log" 2>&1) || {
    echo "gallery: $name failed:" >&2
    tail -n 20 "$tmp/$name.log" >&2
    exit 1
  }
}

run default - 40 - "" "38:01-default:Default view"
run menu menu.input 200 EU "" "58:02-menu-level0:Menu, level 0" "172:03-menu-level1:Menu, level 1 (wheels)"
run colour option-panel.input 90 - "" "88:04-colour:Colour row: rosso corsa chosen"
run wheels wheels.input 160 EU "" "84:05-wheels-1:Wheels: first set" "119:06-wheels-2:Wheels: next set (swipe)" \
    "154:07-wheels-3:Wheels: next set (swipe)"
run doors door-tap.input 130 - "" "129:08-door-open:Driver door open, light blended"
run roof roof-tap.input 140 - "" "139:09-roof-open:Roof open, light blended"
run inside inside.input 90 - "" "88:10-inside:Inside view: the driver's seat"
run dashboard dashboard.input 82 - "" "80:11-dashboard:Inside view: dashboard and console"
run region region.input 90 - "" "88:12-region:Region: United States chosen"
run ar-place ar-look.input 160 - "--ar simulated" "155:13-ar-placed:AR: placed on the simulated floor"
run ar-virtual ar-virtual.input 190 - "--ar simulated" "185:14-ar-virtual:AR: virtual view"

montage_args=()
for i in "${!shots[@]}"; do
  montage_args+=(-label "${labels[$i]}" "$out/${shots[$i]}.png")
done
montage -font "$root/data/fonts/DejaVuSans.ttf" -pointsize 22 -fill '#e8e8ee' -background '#1b1c20' \
  "${montage_args[@]}" -tile 4x -geometry 640x360+8+8 "$out/contact-sheet.png"
echo "gallery: ${#shots[@]} shots and $out/contact-sheet.png" >&2
if [ "$docs" -eq 1 ]; then
  # 256 colours keep the committed copy small (a third of a megabyte) and still read well.
  convert "$out/contact-sheet.png" -resize 1400x -strip -colors 256 -define png:compression-level=9 \
    "PNG8:$root/docs/gallery.png"
  echo "gallery: docs/gallery.png ($(du -k "$root/docs/gallery.png" | cut -f1) KiB)" >&2
fi
