#!/usr/bin/env bash
# Regenerates the binary assets of the sample game (sample/data: fonts and
# their picture, textures, the cursor sound, the intro movie) from DejaVu
# (fonts-dejavu-core) with stb_truetype, stb_image_write (libstb-dev),
# libsndfile, libtheoraenc and libogg.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fonts=/usr/share/fonts/truetype/dejavu
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O2 -Wall -Wextra -isystem /usr/include/stb "$root/tools/make_sample_assets.cpp" \
    -o "$work/make_sample_assets" -lsndfile $(pkg-config --libs theoraenc ogg) -lm
mkdir -p "$root/sample/data/fonts" "$root/sample/data/textures" "$root/sample/data/sound/ui" \
    "$root/sample/data/movies" "$root/sample/data/particles"
"$work/make_sample_assets" "$fonts/DejaVuSans.ttf" "$fonts/DejaVuSerif.ttf" "$root/sample"
