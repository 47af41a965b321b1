#!/usr/bin/env bash
# Installs what the build needs, builds the engine and starts the sample game
# from its game folder (build/game). Arguments go to the game, for example
#   ./tools/run-sample.sh -noLogo
#   SDL_VIDEODRIVER=offscreen ./tools/run-sample.sh -loadLevel smoke   # headless, ends by itself
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target kestin sample_game
# The game folder is both the data root (the executable's folder) and the
# current directory, where "play.url" and the first app.ini are looked for.
# Headless runs keep per-user folders of their own, so the forced full
# screen of the offscreen desktop never reaches the player's app.ini.
if [ "${SDL_VIDEODRIVER:-}" = offscreen ]; then
  export XDG_DATA_HOME="$PWD/build/headless-home/data"
  export XDG_CONFIG_HOME="$PWD/build/headless-home/config"
fi
cd build/game
exec ./kestin "$@"
