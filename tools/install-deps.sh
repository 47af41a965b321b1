#!/usr/bin/env bash
# Installs every Debian package the engine, its tests and benchmarks need.
# Does nothing when all are present; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libstb-dev libpng-dev libjpeg62-turbo-dev
  libsndfile1-dev liblua5.2-dev lua5.2 libluabind-dev liblog4cplus-dev
  libtheora-dev libogg-dev libvorbis-dev zlib1g-dev libminizip-dev libboost-random-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
