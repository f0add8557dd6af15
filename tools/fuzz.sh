#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) in their own build folder and
# runs each on its starting inputs (tests/fuzz/corpus/<target>) for MINUTES minutes (default 1), or
# for FUZZ_SECONDS seconds when that is set (the test suite uses a few). New inputs are kept in
# <build>/corpus/<target>, findings in <build>/crashes/<target>, the logs in <build>/logs.
# Exits non-zero when any target finds a crash, a leak, a timeout or a failed check.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-1}
if ! [[ $minutes =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
    echo "Upotreba: tools/fuzz.sh [MINUTA]" >&2
    exit 2
fi
seconds=${FUZZ_SECONDS:-$((minutes * 60))}
build=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(amount account ini xls xlsx ipsqr database einvoice picture)

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Not core-only: the picture reader's target needs the render library (only the fuzzers are built).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORNIK_BENCH=OFF \
    -DZORNIK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers

failed=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    crashes="$build/crashes/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
    # New inputs go to the first folder; the committed starting inputs are only read. The workbook
    # readers also start from the test fixtures written by LibreOffice, gnumeric and xlwt.
    starts=("tests/fuzz/corpus/$target")
    if [ "$target" = xls ] || [ "$target" = xlsx ]; then starts+=(tests/fixtures/exchange); fi
    if "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${starts[@]}" \
        >"$log" 2>&1; then
        status=ok
    else
        status=FAILED
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz_$target: $status, ${runs:-?} runs in ${seconds}s, corpus $(ls "$corpus" | wc -l)" \
        "inputs, findings $(ls "$crashes" | wc -l)"
    if [ "$status" = FAILED ]; then
        grep -m 20 -E 'ERROR|FUZZ CHECK|SUMMARY|Test unit written' "$log" >&2 || true
    fi
done
exit "$failed"
