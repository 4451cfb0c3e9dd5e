#!/usr/bin/env bash
# Builds the asset-loader fuzz targets with clang and runs each for a bounded
# time, side by side. Fails on any crash, leak, undefined behaviour, timeout
# (an input that takes more than 10 s) or memory blow-up (over 2 GB).
#
#   tests/fuzz/run.sh [repository root] [seconds per target]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
seconds=${2:-${TAV_FUZZ_SECONDS:-60}}
build=$root/build-fuzz

echo "configuring and building the fuzz targets in $build"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_WERROR=ON -DTAV_FUZZ=ON -DTAV_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_load_image_file fuzz_load_image_cells fuzz_load_sound_file \
  fuzz_decode_ogg make_png_seeds make_ogg_seeds

# Each corpus starts from the game's own files of its kind and small forms of
# the tests' hostile files of that kind, written by the same fixture code.
seeds() {
  local folder=$1 maker=$2 kind=$3
  rm -rf "$folder"
  mkdir -p "$folder"
  find "$root/$kind" -type f -exec cp {} "$folder/" \;
  "$build/$maker" "$folder"
}
png_seeds=$build/png-seeds
ogg_seeds=$build/ogg-seeds
seeds "$png_seeds" make_png_seeds image
seeds "$ogg_seeds" make_ogg_seeds sounds

# The same result in a desktop's terminal as anywhere else: the caller's
# display and session bus stay out of reach of SDL (see tests/CMakeLists.txt).
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0

runs=$build/runs
rm -rf "$runs"

# One run: a working directory with a corpus copied from the seeds (so the
# repository is never written to) and the platform's Log.txt; crash inputs
# land in its artifacts/ folder.
fuzz() {
  local target=$1 seeds=$2
  local dir=$runs/$target
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  find "$seeds" -type f -exec cp {} "$dir/corpus/" \;
  (
    cd "$dir"
    # Leaks are looked for once, at the end of the run, where any block that
    # an input lost is still lost: checking after every input that leaves
    # the GL driver's caches a little fuller slows fuzzing fifty times.
    TMPDIR=$dir/tmp "$build/$target" corpus -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -detect_leaks=0 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/" >"$dir/fuzz.log" 2>&1
  )
}

echo "fuzzing the three loaders and the sound decoder side by side for $seconds s"
fuzz fuzz_load_image_file "$png_seeds" &
image_file=$!
fuzz fuzz_load_image_cells "$png_seeds" &
image_cells=$!
fuzz fuzz_load_sound_file "$ogg_seeds" &
sound_file=$!
fuzz fuzz_decode_ogg "$ogg_seeds" &
decode_ogg=$!

status=0
for run in "fuzz_load_image_file:$image_file" "fuzz_load_image_cells:$image_cells" \
  "fuzz_load_sound_file:$sound_file" "fuzz_decode_ogg:$decode_ogg"; do
  target=${run%%:*}
  if wait "${run##*:}"; then
    echo "$target: clean, $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' \
      "$runs/$target/fuzz.log" | grep -o '[0-9]*$') inputs"
  else
    echo "$target: FAILED; the last lines of $runs/$target/fuzz.log:"
    tail -n 40 "$runs/$target/fuzz.log"
    ls "$runs/$target/artifacts"
    status=1
  fi
done
exit $status
