#!/usr/bin/env bash
# Installs what is missing, builds the game with warnings as errors and runs
# every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_WERROR=ON >/dev/null
cmake --build "$root/build"
ctest --test-dir "$root/build" --output-on-failure
