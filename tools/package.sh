#!/usr/bin/env bash
# Builds the program and its Debian package (build/zornik_VERSION-1_ARCH.deb) with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
(cd build && cpack -G DEB)
ls build/*.deb
