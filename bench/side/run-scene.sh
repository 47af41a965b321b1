#!/usr/bin/env bash
# Starts the benchmark game on one scene, with the arguments of the LÖVE
# comparison harness:
#   run-scene.sh SCENARIO(empty|A|B|C|S) [--n N] [--frames F] [--warmup W]
#                [--sync lag1|finish|none] [--visible FRACTION] [--seed S] [--shot FILE.bmp]
# and prints its "RESULT key=value ..." line. The engine waits for every
# frame before presenting it, so every --sync mode runs as "finish"; the
# mode is only reported. draw_ms is everything of a frame but the script's
# update (drawing, presenting, the engine's own per-frame work).
#
# The game folder is <build>/bench-game (KESTIN_BUILD, default build/ of the
# repository), built by: cmake --build build --target kestin_bench
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${KESTIN_BUILD:-$here/../../build}
game=$build/bench-game
[[ -x $game/kestin_bench ]] || { echo "build the target kestin_bench first ($game)" >&2; exit 2; }
[[ -f $game/data/textures/background.png ]] || python3 "$here/make_textures.py" "$game/data/textures"

scenario=${1:-A}
shift || true
n=1000 frames=600 warmup=60 sync=lag1 visible=0.5 seed=12345 shot=
while [[ $# -gt 0 ]]; do
  case $1 in
    --n) n=$2; shift ;;
    --frames) frames=$2; shift ;;
    --warmup) warmup=$2; shift ;;
    --sync) sync=$2; shift ;;
    --visible) visible=$2; shift ;;
    --seed) seed=$2; shift ;;
    --shot) shot=$2; shift ;;
    --finish) sync=finish ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done
case $scenario in empty) n=0 ;; A|B|C|S) ;; *) echo "unknown scenario $scenario" >&2; exit 2 ;; esac
for v in "$n" "$frames" "$warmup" "$seed"; do
  [[ $v =~ ^[0-9]+$ ]] || { echo "not a whole number: $v" >&2; exit 2; }
done
[[ $shot =~ ^[A-Za-z0-9_./-]*$ ]] || { echo "--shot takes a plain file name" >&2; exit 2; }
[[ $visible =~ ^[0-9.]+$ ]] || { echo "not a fraction: $visible" >&2; exit 2; }
[[ $sync =~ ^(lag1|finish|none)$ ]] || { echo "--sync must be none, lag1 or finish" >&2; exit 2; }

shotLua=nil
[[ -z $shot ]] || shotLua="\"$shot\""
cat >"$game/data/scripts/bench_args.lua" <<ARGS
BenchArgs = { scenario = "$scenario", n = $n, frames = $frames, warmup = $warmup,
  sync = "$sync", visible = $visible, seed = $seed, shot = $shotLua }
ARGS
cd "$game"
exec ./kestin_bench -noLogo
