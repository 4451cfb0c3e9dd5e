#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#  0. the style of every source file (clang-format);
#  1. the game, its platform layer and its assets, warnings as errors;
#  2. the end-to-end checks of the real game in a virtual X server;
#  3. the same unit tests again under AddressSanitizer and UBSan;
#  4. the asset loaders under libFuzzer for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)

echo "== style"
git -C "$root" ls-files '*.cpp' '*.h' | (cd "$root" && xargs clang-format --dry-run --Werror)

echo "== build and unit tests"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE e2e

if [[ -f "$root/tests/e2e/run.sh" ]]; then
  echo "== end-to-end, in a virtual X server"
  ctest --test-dir "$root/build" --output-on-failure -L e2e
fi

echo "== unit tests under AddressSanitizer and UBSan"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAV_WERROR=ON \
  -DTAV_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE e2e

if [[ -f "$root/tests/fuzz/run.sh" ]]; then
  echo "== asset loaders under libFuzzer"
  bash "$root/tests/fuzz/run.sh" "$root"
fi
