#!/usr/bin/env bash
# Sets up everything, builds, and runs all tests: the full build, then the core tests again
# under AddressSanitizer and UBSan, then each fuzz target for a few seconds on its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORNIK_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORNIK_CORE_ONLY=ON \
    -DZORNIK_SANITIZE=ON -DZORNIK_WERROR=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" -L core)

# Its own build folder (clang); a few seconds per target.
FUZZ_SECONDS=5 bash tools/fuzz.sh
