#!/usr/bin/env bash
# Sets up everything, builds, and starts ZORNIK APP.
#   tools/run.sh --demo   starts it on a fresh temporary data folder filled with demo data
#                         (orders of every kind and status, clients, payment codes, a template);
#                         the user's own data folder is not touched, the temporary one is
#                         removed when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=false
if [ "${1:-}" = --demo ]; then
    demo=true
    shift
fi
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Nema ekrana (DISPLAY nije postavljen), pa program ne može da se prikaže."
    echo "Pokrenite ga na virtuelnom ekranu:  xvfb-run -a tools/run.sh $*"
    exit 1
fi
if ! $demo; then
    exec build/bin/zornik "$@"
fi

# A baza.db beside the program would make that folder the data folder.
if [ -e build/bin/baza.db ]; then
    echo "Pored programa stoji build/bin/baza.db, pa bi program radio sa njom; uklonite je za demo."
    exit 1
fi
base=$(mktemp -d -t zornik-demo.XXXXXX)
trap 'rm -rf "$base"' EXIT
trap 'exit 130' INT TERM
export LOCALAPPDATA=$base
folder="$base/Qelvo/ZORNIK APP/data"
mkdir -p "$folder"
build/bin/zornik-cli init "$folder/baza.db" >/dev/null
build/bin/zornik-cli --db "$folder/baza.db" demo-data --clients 40 --orders 400 \
    --template "Mesečna plaćanja"
echo "Demo podaci su u $folder; vaši podaci se ne menjaju."
build/bin/zornik "$@"
