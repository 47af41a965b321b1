#!/usr/bin/env bash
# Regenerates the binary assets of the sample game (sample/data: fonts and
# their picture, textures, the cursor sound) from DejaVu (fonts-dejavu-core)
# with stb_truetype, stb_image_write (libstb-dev) and libsndfile.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fonts=/usr/share/fonts/truetype/dejavu
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O2 -Wall -Wextra -isystem /usr/include/stb "$root/tools/make_sample_assets.cpp" \
    -o "$work/make_sample_assets" -lsndfile -lm
mkdir -p "$root/sample/data/fonts" "$root/sample/data/textures" "$root/sample/data/sound/ui"
"$work/make_sample_assets" "$fonts/DejaVuSans.ttf" "$fonts/DejaVuSerif.ttf" "$root/sample"
