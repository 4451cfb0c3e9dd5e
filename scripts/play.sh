#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository
# root, where image/ and sounds/ live.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target tavrelline
cd "$root"
exec ./build/tavrelline
