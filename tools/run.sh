#!/usr/bin/env bash
# Sets up everything, builds, and starts ZORNIK APP.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Nema ekrana (DISPLAY nije postavljen), pa program ne može da se prikaže."
    echo "Pokrenite ga na virtuelnom ekranu:  xvfb-run -a build/bin/zornik"
    exit 1
fi
exec build/bin/zornik "$@"
