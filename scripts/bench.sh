#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in release mode and runs
# them: the play step and its drawing against the recording stand-in
# (game_bench), then a crowded play frame through the real SDL layer next to
# the same frame in bare SDL, the start-up to the first frame, and a second
# of a busy mix (platform_bench), in SDL's offscreen video and dummy audio
# drivers.
# Extra arguments go to both programs, e.g. --benchmark_filter=Ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAV_BENCH=ON >/dev/null
cmake --build "$build" --target game_bench platform_bench

# The benchmarks load the game's own pictures and sounds, as the game does,
# from image/ and sounds/ below the working directory; they run in a scratch
# directory of their own, so that their Log.txt and lock leave a game running
# beside them alone.
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
ln -s "$root/image" "$run/image"
ln -s "$root/sounds" "$run/sounds"
cd "$run"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export XDG_RUNTIME_DIR=$run

echo "== the play step and drawing, against the recording stand-in"
"$build/game_bench" "$@"
echo "== a play frame through the SDL layer and in bare SDL; start-up"
"$build/platform_bench" "$@"
