#!/usr/bin/env bash
# Tests the Windows build of tools/windows/build.sh under Wine, in a fresh Wine prefix: every
# test program, zornik-cli.exe against the Linux build byte for byte, zornik.exe's start and
# hand-over to a running instance, and the installer. Ends with "N passed, N failed".
set -euo pipefail
shopt -s inherit_errexit
repo=$(cd "$(dirname "$0")/../.." && pwd)
win="$repo/build-windows/release/bin"
host="$repo/build-windows/host/bin"
dist="$repo/dist/windows"
for f in "$win/core_tests.exe" "$host/zornik-cli" "$dist/ZORNIK APP/zornik.exe"; do
    [ -e "$f" ] || { echo "missing $f: run tools/windows/build.sh first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# Each test program's output stays here for reading after the run.
logs="$repo/build-windows/test-logs"
rm -rf "$logs"
mkdir -p "$logs"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# Windows as our users have it: Wine takes the user's locale (number and date formats) from the
# C library's, made here from Debian's locale sources without touching the system's list.
export LOCPATH="$work/locales"
mkdir -p "$LOCPATH"
localedef -i sr_RS@latin -f UTF-8 "$LOCPATH/sr_RS.UTF-8@latin"
export LC_ALL=sr_RS.UTF-8@latin
passed=0
failed=0
log() { echo "== $(date +%H:%M:%S) $*"; }
pass() { passed=$((passed + 1)); echo "PASS $*"; }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }

log "Wine prefix"
wineboot --init >/dev/null 2>&1
wineserver -w

# A Windows path of a file here (Wine's Z: drive is the root).
winpath() { echo "Z:${1//\//\\}"; }
# The offscreen platform reads its fonts from one folder, and a fresh Wine prefix has none of
# Windows' own: Debian's DejaVu Sans faces, which the Linux tests draw with, and no other (the
# folder's first family becomes the default one).
mkdir -p "$work/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$work/fonts/"

# Runs a Windows program from its folder, with stdin closed, without a display and with
# LOCALAPPDATA here: the variables are set inside cmd, as Wine does not hand every one over. CRs of the console output are dropped. The
# output goes through files: Wine's own services, started by the first program, would keep a pipe
# open after it ends. A program that hangs is stopped after WRUN_TIMEOUT seconds (15 minutes).
wrun() {
    local dir=$1 status=0 out
    shift
    out=$(mktemp -p "$work")
    (cd "$dir" && timeout "${WRUN_TIMEOUT:-900}" wine cmd /c "set LOCALAPPDATA=$(winpath "$work/local")&& \
set QT_QPA_PLATFORM=offscreen&& set QT_QPA_FONTDIR=$(winpath "$work/fonts")&& $*" \
        </dev/null >"$out" 2>"$out.err") || status=$?
    tr -d '\r' <"$out"
    tr -d '\r' <"$out.err" >&2
    rm -f "$out" "$out.err"
    return $status
}
mkdir -p "$work/local"
# The program folder under a name without spaces, for cmd's command line.
ln -s "$dist/ZORNIK APP" "$work/app"

run_test_programs() {
    local exe name out
    for exe in "$win"/*_tests.exe "$win"/*Test.exe; do
        name=$(basename "$exe" .exe)
        log "$name"
        out="$logs/$name.txt"
        case "$name" in
        *_tests)
            if wrun "$win" "$name.exe" --gtest_brief=1 >"$out" 2>&1; then
                pass "$name: $(grep -E '^\[  (PASSED|SKIPPED) ' "$out" | tr -s ' ' | paste -sd ',' || true)"
            else
                fail "$name (output in $out)"
                grep -E '^\[  FAILED ' "$out" | sort -u || true
            fi ;;
        *)
            if wrun "$win" "$name.exe" -o "$(winpath "$out"),txt" >/dev/null 2>&1; then
                pass "$name: $(grep '^Totals' "$out" || true)"
            else
                fail "$name: $(grep '^Totals' "$out" || echo 'no result')"
                grep -E '^FAIL|Loc:' "$out" || true
            fi ;;
        esac
    done
}

# The same commands through both builds on copies of one database: every file they write and
# every line they print must be the same (the console only differs in CRLF, dropped above).
compare_cli() {
    log "zornik-cli.exe against the Linux build"
    local db="$work/cmp/baza.db" l="$work/cmp/linux" w="$work/cmp/windows" step
    mkdir -p "$l" "$w" "$work/runtime"
    # Qt on Linux wants a private runtime folder, and says so on the console without one.
    chmod 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    export LOCALAPPDATA="$work/linux-local"
    "$host/zornik-cli" init "$db" >/dev/null
    "$host/zornik-cli" --db "$db" demo-data --clients 40 --orders 200 >/dev/null
    unset LOCALAPPDATA
    cp "$db" "$l/baza.db"
    cp "$db" "$w/baza.db"
    local formats
    formats=$(LOCALAPPDATA="$work/linux-local" "$host/zornik-cli" --db "$db" export --list-formats |
        awk '{print $1}')
    local steps=()
    for f in $formats; do
        steps+=("export --format $f --kind 1 --status 1 --no-date --out export-$f.txt")
    done
    steps+=("qr --id 1 --png qr.png" "print-matrix --id 1 --out matrix.bin"
            "print-matrix --id 2 --copies 2 --cyrillic --out matrix-cyr.bin"
            "envelopes --kind 1 --status 1 --no-date --out koverte.dat"
            "export-xls --kind 1 --status 1 --no-date --out lista.xls"
            "list --kind 1 --status 1 --no-date" "clients" "codes" "backup kopija.db"
            "print-pdf --ids 1,2 --out nalozi.pdf")
    local i=0 status
    for step in "${steps[@]}"; do
        i=$((i + 1))
        # A refusal is compared too: its message and exit code.
        status=0
        (cd "$l" && LOCALAPPDATA="$work/linux-local" "$host/zornik-cli" --db baza.db $step \
            >"out-$i.txt" 2>&1) || status=$?
        echo "exit $status" >>"$l/out-$i.txt"
        status=0
        wrun "$w" "$(winpath "$work/app/zornik-cli.exe") --db baza.db $step" \
            >"$w/out-$i.txt" 2>&1 || status=$?
        echo "exit $status" >>"$w/out-$i.txt"
    done
    # Each side's own folder, as printed or stored (backups record where they went), is left out.
    local wdir
    wdir=$(winpath "$w")
    strip_dirs() { L="$l/" W="$wdir\\" U="${wdir//\\//}/" perl -pe 's/\Q$ENV{L}\E|\Q$ENV{W}\E|\Q$ENV{U}\E//gi'; }
    # PDF files carry their time of making: their words are compared (both programs draw the
    # slips with the font they carry, whatever fonts the system has).
    local differ=0 file
    for file in "$l"/*; do
        name=$(basename "$file")
        case "$name" in
        *.pdf) cmp -s <(pdftotext "$file" - | tr -s '[:space:]' '\n') \
                      <(pdftotext "$w/$name" - | tr -s '[:space:]' '\n') ;;
        *.db) cmp -s <(sqlite3 "$file" .dump | strip_dirs) <(sqlite3 "$w/$name" .dump | strip_dirs) ;;
        out-*) cmp -s <(strip_dirs <"$file") <(strip_dirs <"$w/$name") ;;
        *) cmp -s "$file" "$w/$name" ;;
        esac || {
            echo "differs: $name (both kept in $logs/cli)"
            mkdir -p "$logs/cli"
            cp "$file" "$logs/cli/linux-$name"
            cp "$w/$name" "$logs/cli/windows-$name"
            differ=1
        }
    done
    [ "$(ls "$l" | wc -l)" -eq "$(ls "$w" | wc -l)" ] || { echo "the file lists differ"; differ=1; }
    if [ $differ -eq 0 ]; then pass "zornik-cli.exe: ${#steps[@]} commands, $(ls "$l" | wc -l) files the same"; else fail "zornik-cli.exe differs from the Linux build"; fi
}

# zornik.exe starts without a display, makes its data folder; a second start hands over and ends.
start_program() {
    log "zornik.exe start and hand-over"
    local data="$work/local/Qelvo/ZORNIK APP/data" exe
    exe=$(winpath "$work/app/zornik.exe")
    wrun "$work" "$exe" >/dev/null 2>&1 &
    local first=$!
    for _ in $(seq 120); do [ -f "$data/baza.db" ] && break; sleep 1; done
    if [ ! -f "$data/baza.db" ]; then
        fail "zornik.exe made no data folder"
    elif WRUN_TIMEOUT=120 wrun "$work" "$exe" >/dev/null 2>&1 && kill -0 $first 2>/dev/null; then
        pass "zornik.exe: data folder made, the second start handed over and ended"
    else
        fail "zornik.exe: the second start did not hand over"
    fi
    wineserver -k 2>/dev/null || true
    wait $first 2>/dev/null || true
}

installer() {
    log "installer"
    local setup
    setup=$(ls "$dist"/ZORNIK-APP-*-setup.exe | head -1)
    local target="$WINEPREFIX/drive_c/Program Files/ZORNIK APP"
    wine "$setup" /S </dev/null >/dev/null 2>&1 || true
    wineserver -w
    local menu
    menu=$(find "$WINEPREFIX/drive_c" -iname "ZORNIK APP.lnk" | head -1)
    if [ -f "$target/zornik.exe" ] && [ -n "$menu" ] &&
        wrun "$target" "zornik-cli.exe --version" | grep -q "$(sed -n 's/^project(zornik VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"; then
        mkdir -p "$work/local/Qelvo/ZORNIK APP/data"
        echo keep >"$work/local/Qelvo/ZORNIK APP/data/keep.txt"
        wine "$target/uninstall.exe" /S </dev/null >/dev/null 2>&1 || true
        wineserver -w
        sleep 2
        if [ ! -e "$target/zornik.exe" ] && [ -f "$work/local/Qelvo/ZORNIK APP/data/keep.txt" ]; then
            pass "installer: installed into Program Files with a menu entry, the program runs, the uninstaller leaves the data"
        else
            fail "installer: the uninstaller left the program or took the data"
        fi
    else
        fail "installer: the installed program is missing or does not run"
    fi
}

run_test_programs
compare_cli
start_program
installer
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
