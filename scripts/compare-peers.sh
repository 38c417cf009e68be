#!/usr/bin/env bash
# Measures the web peers (three.js and model-viewer in headless Chromium, drawing with Mesa's
# llvmpipe) and Showroom (`showroom --bench-model`, also on llvmpipe) on the same glTF files in
# one run, and prints a Markdown table with Showroom's figures as ratios of the peers'.
#
# Usage: scripts/compare-peers.sh [--peers DIR] [--showroom BIN] [--runs N] [--cold]
#                                 [--heap-switches N] [--out FILE.jsonl] [FILE.glb ...]
#   --peers DIR         the peer yardstick (default: ../shared/peers next to this checkout)
#   --showroom BIN      the program (default: build/showroom; build it Release)
#   --runs N            measured runs per program and file, alternating; medians are shown (1)
#   --cold              Mesa's shader cache off on both sides (MESA_SHADER_CACHE_DISABLE=true);
#                       otherwise one unmeasured run of each warms it first
#   --heap-switches N   the peers' 1000-switch memory loop (0 skips it; Showroom always runs it)
#   --out FILE          also keep every run's JSON line there
# Files default to the peers' assets/variants-car.glb and assets/stress-200.glb.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
peers="$root/../shared/peers"
showroom="$root/build/showroom"
runs=1
cold=0
heap=1000
out=""
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --peers) peers="$2"; shift 2 ;;
    --showroom) showroom="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --cold) cold=1; shift ;;
    --heap-switches) heap="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "compare-peers.sh: unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
  esac
done
case "$runs" in ''|*[!0-9]*|0) echo "compare-peers.sh: --runs wants a count of 1 or more" >&2; exit 2 ;; esac
case "$heap" in ''|*[!0-9]*) echo "compare-peers.sh: --heap-switches wants a count" >&2; exit 2 ;; esac
[ -x "$peers/run.sh" ] || { echo "compare-peers.sh: no peers at $peers (give --peers DIR)" >&2; exit 2; }
[ -x "$showroom" ] || { echo "compare-peers.sh: no program at $showroom (build it or give --showroom BIN)" >&2; exit 2; }
[ ${#files[@]} -gt 0 ] || files=("$peers/assets/variants-car.glb" "$peers/assets/stress-200.glb")

if [ "$cold" = 1 ]; then export MESA_SHADER_CACHE_DISABLE=true; fi
# Showroom needs an X display for its GL context; without one it gets a private Xvfb.
xrun=()
if [ -z "${DISPLAY:-}" ]; then xrun=(xvfb-run -a); fi

lines="$(mktemp)"
trap 'rm -f "$lines"' EXIT

peer() {  # peer NAME FILE [run.sh options]
  local name="$1" file="$2"; shift 2
  "$peers/run.sh" "$file" --peer "$name" --gl llvmpipe "$@" | tail -n 1
}
ours() {  # ours FILE
  "${xrun[@]}" "$showroom" --data "$root/data" --bench-model "$1" 2>/dev/null | tail -n 1
}

for file in "${files[@]}"; do
  [ -f "$file" ] || { echo "compare-peers.sh: no file $file" >&2; exit 2; }
  if [ "$cold" = 0 ]; then
    echo "warming Mesa's shader cache on $(basename "$file")" >&2
    peer threejs "$file" --frames 1 --switches 0 --heap-switches 0 >/dev/null
    peer model-viewer "$file" --frames 1 --switches 0 --heap-switches 0 >/dev/null
    ours "$file" >/dev/null
  fi
  for ((i = 1; i <= runs; ++i)); do
    echo "run $i/$runs on $(basename "$file"): three.js, model-viewer, Showroom" >&2
    peer threejs "$file" --heap-switches "$heap" >>"$lines"
    peer model-viewer "$file" --heap-switches "$heap" >>"$lines"
    ours "$file" >>"$lines"
  done
done
[ -z "$out" ] || cp "$lines" "$out"

cache="warm (one unmeasured run of each program first)"
[ "$cold" = 1 ] && cache="cold on both sides (MESA_SHADER_CACHE_DISABLE=true)"
python3 - "$lines" "$cache" <<'PY'
import json, statistics, sys

rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip().startswith("{")]
cache = sys.argv[2]

def who(r):
    return r.get("peer") or r.get("program")

def med(rs, key):
    vals = [r[key] for r in rs if r.get(key) is not None]
    return statistics.median(vals) if vals else None

def switch_cpu(rs):
    # The peers time a switch only together with its frame: their switch's own work is the
    # switch figure minus the frame figure.
    if rs and who(rs[0]) == "showroom":
        return med(rs, "switch_cpu_ms")
    vals = [r["switch_ms_median"] - r["frame_ms_median"] for r in rs
            if r.get("switch_ms_median") is not None and r.get("frame_ms_median") is not None]
    return statistics.median(vals) if vals else None

def memory(rs):
    key = "rss_growth_bytes" if rs and who(rs[0]) == "showroom" else "heap_growth_bytes"
    v = med(rs, key)
    return None if v is None else v / 1024.0

figures = [
    ("load to first finished frame, ms", lambda rs: med(rs, "load_ms")),
    ("first frame, ms", lambda rs: med(rs, "first_frame_ms")),
    ("frame, median ms", lambda rs: med(rs, "frame_ms_median")),
    ("switch with its frame, median ms", lambda rs: med(rs, "switch_ms_median")),
    ("switch with its frame, p95 ms", lambda rs: med(rs, "switch_ms_p95")),
    ("switch alone, ms (peers: switch - frame)", switch_cpu),
    ("memory growth over 1000 switches, KiB (peers: JS heap; Showroom: RSS)", memory),
]

def fmt(v, digits=2):
    if v is None:
        return "-"
    return f"{v:.{digits}f}" if abs(v) < 100 else f"{v:.0f}"

def ratio(a, b):
    if a is None or b is None or b <= 0 or a < 0:
        return "-"
    return f"{a / b:.3f}"

files = []
for r in rows:
    f = r["file"].split("/")[-1]
    if f not in files:
        files.append(f)
cpus = sorted({r.get("cpus") for r in rows})
renderer = next((r.get("renderer") for r in rows if r.get("renderer")), "?")
print(f"Mesa shader cache: {cache}; CPUs: {', '.join(map(str, cpus))}; peers' renderer: {renderer}; "
      f"Showroom: Filament on llvmpipe (GL); runs per cell: "
      f"{max(1, len(rows) // max(1, 3 * len(files)))} (medians)")
print()
for f in files:
    by = {}
    for r in rows:
        if r["file"].split("/")[-1] == f:
            by.setdefault(who(r), []).append(r)
    t, m, s = by.get("threejs", []), by.get("model-viewer", []), by.get("showroom", [])
    size = (s or t or m)[0].get("size", "?")
    print(f"**{f}** ({size})")
    print()
    print("| figure | three.js | model-viewer | Showroom | Showroom / three.js | Showroom / model-viewer |")
    print("|---|---|---|---|---|---|")
    for name, get in figures:
        a, b, c = get(t), get(m), get(s)
        print(f"| {name} | {fmt(a)} | {fmt(b)} | {fmt(c)} | {ratio(c, a)} | {ratio(c, b)} |")
    print()
PY
