#!/bin/sh
# Rebuilds the Aurelia GT package's generated files (model, light maps, station pictures, README).
#   tools/aurelia/build.sh [OUT_DIR] [--fast]
# OUT_DIR defaults to data/cars/aurelia; --fast bakes small, noisy maps for a quick look.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=$here/../../data/cars/aurelia
case "$1" in
  ""|--*) ;;
  *) out=$1; shift ;;
esac
exec blender -b --factory-startup --python-exit-code 1 -P "$here/build_aurelia.py" -- "$out" "$@"
