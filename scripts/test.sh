#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test, saying before each
# stage what runs and about how long it takes (on an idle 8-core machine):
#  1. the style of every source file (clang-format);
#  2. the game, its platform layer and its assets, warnings as errors;
#  3. the end-to-end checks of the real game in a virtual X server;
#  4. the same unit tests again under AddressSanitizer and UBSan;
#  5. the asset loaders and the sound decoder under libFuzzer for a bounded
#     time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)

echo "== 1/5 style: clang-format over every C++ file (a few seconds)"
git -C "$root" ls-files '*.cpp' '*.h' | (cd "$root" && xargs clang-format --dry-run --Werror)

echo "== 2/5 build with warnings as errors, then the game, platform and asset tests" \
  "(about a minute from scratch, seconds when built)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_WERROR=ON \
  -DTAV_E2E=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE e2e

echo "== 3/5 end to end: the real game in two virtual X servers, one line per check" \
  "(about 2½ minutes)"
ctest --test-dir "$root/build" --verbose -L e2e

echo "== 4/5 build and the unit tests again under AddressSanitizer and UBSan" \
  "(about a minute from scratch)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_WERROR=ON \
  -DTAV_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== 5/5 the asset loaders and the sound decoder under libFuzzer: a clang build, then" \
  "four fuzzers side by side for 60 s (about a minute and a half)"
bash "$root/tests/fuzz/run.sh" "$root"
