#!/bin/sh
# Rebuilds the Aurelia GT package's generated files (model, light maps, station pictures).
#   tools/aurelia/build.sh [OUT_DIR] [--fast]
# OUT_DIR defaults to data/cars/aurelia; --fast bakes small, noisy maps for a quick look.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data/cars/aurelia}
shift 2>/dev/null || true
exec blender -b --factory-startup --python-exit-code 1 -P "$here/build_aurelia.py" -- "$out" "$@"
