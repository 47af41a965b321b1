#!/usr/bin/env bash
# Regenerates render/SystemFontData.cpp (the built-in "SystemFont") from
# DejaVu Sans (fonts-dejavu-core) with stb_truetype (libstb-dev).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
font="${1:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}"
tool="$(mktemp -d)/make_system_font"
g++ -std=c++17 -O2 -Wall -Wextra -isystem /usr/include/stb -I "$root" "$root/tools/make_system_font.cpp" -o "$tool" -lm
"$tool" "$font" "$root/render/SystemFontData.cpp"
rm -rf "$(dirname "$tool")"
