#!/usr/bin/env bash
# The end-to-end checks of the real game, each in a virtual X server of its
# own. ctest runs it as the test "e2e" with the built game and the bare SDL
# loop; by hand: bash tests/e2e/run.sh [GAME BARE_SDL_LOOP]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=${1:-$root/build/tavrelline}
bare=${2:-$root/build/bare_sdl_loop}
exec python3 -B "$here/e2e.py" "$game" "$bare" --source "$root"
