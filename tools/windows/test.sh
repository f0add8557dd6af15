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
    # Bills for the QR reader, made here and read by both: a picture, its JPEG and a PDF.
    "$host/zornik-cli" --db "$db" qr --id 2 --png "$l/racun.png" >/dev/null
    convert "$l/racun.png" -quality 90 "$l/racun.jpg"
    "$host/zornik-cli" --db "$db" print-pdf --ids 2,3 --qr --out "$l/racun.pdf" >/dev/null 2>&1
    cp "$l"/racun.* "$w/"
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
            "print-pdf --ids 1,2 --out nalozi.pdf"
            "qr-read racun.png" "qr-read racun.jpg" "qr-read racun.pdf" "qr-read racun.pdf --kind 1")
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
    # PDF files carry their time of making: their pages are compared as drawn (both programs draw
    # the slips with the font they carry, whatever fonts the system has).
    local differ=0 file
    for file in "$l"/*; do
        name=$(basename "$file")
        case "$name" in
        *.pdf) cmp -s <(pdftoppm -r 50 -gray "$file") <(pdftoppm -r 50 -gray "$w/$name") ;;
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

# Printing through the Windows spooler: Wine hands a printer's jobs to CUPS, here a private cupsd
# whose queues' devices are sockets this script listens on. The raw matrix job must arrive as the
# bytes the Linux build writes for the same order; the laser slips, drawn through QPrinter, must
# arrive as a document of their two pages (Wine's printer driver makes PostScript of them).
printing() {
    log "printing through the spooler"
    local dir="$work/cups" port raw laser
    mkdir -p "$dir"/{spool,tmp,cache,state,logs}
    # cupsd's backend runs as another user and must reach the spooled files.
    chmod 755 "$work" "$dir"
    chmod 1777 "$dir/tmp"
    port=$(free_port)
    raw=$(free_port)
    laser=$(free_port)
    printf '%s\n' "Listen 127.0.0.1:$port" "LogLevel warn" "WebInterface No" \
        "<Location />" "  Order allow,deny" "  Allow all" "</Location>" \
        "<Policy default>" "  <Limit All>" "    Order deny,allow" "  </Limit>" "</Policy>" \
        >"$dir/cupsd.conf"
    printf '%s\n' "ServerRoot $dir" "RequestRoot $dir/spool" "TempDir $dir/tmp" \
        "CacheDir $dir/cache" "StateDir $dir/state" "ErrorLog $dir/logs/error_log" \
        "AccessLog $dir/logs/access_log" "PageLog $dir/logs/page_log" >"$dir/cups-files.conf"
    local listeners=()
    socket_printer "$raw" "$dir/raw.prn" &
    listeners+=($!)
    socket_printer "$laser" "$dir/laser.prn" &
    listeners+=($!)
    /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
    local cupsd=$!
    export CUPS_SERVER="127.0.0.1:$port"
    local ready=0
    for _ in $(seq 50); do
        lpstat -r >/dev/null 2>&1 && { ready=1; break; }
        sleep 0.2
    done
    if [ $ready -eq 1 ] &&
        /usr/sbin/lpadmin -p zornik_raw -E -v "socket://127.0.0.1:$raw" &&
        /usr/sbin/lpadmin -p zornik_laser -E -v "socket://127.0.0.1:$laser"; then
        raw_job "$dir" "${listeners[0]}"
        laser_job "$dir" "${listeners[1]}"
    else
        fail "printing: the private CUPS could not be set up"
    fi
    unset CUPS_SERVER
    kill "${listeners[@]}" $cupsd 2>/dev/null || true
    wait "${listeners[@]}" $cupsd 2>/dev/null || true
}

raw_job() {
    local dir=$1 listener=$2
    if LOCALAPPDATA="$work/linux-local" "$host/zornik-cli" --db "$work/cmp/baza.db" \
            print-matrix --id 2 --copies 2 --cyrillic --out "$dir/expected.prn" >/dev/null &&
        wrun "$work/cmp/windows" "$(winpath "$work/app/zornik-cli.exe") --db baza.db \
print-matrix --id 2 --copies 2 --cyrillic --printer zornik_raw" >"$logs/print-matrix.txt" 2>&1 &&
        job_arrived "$listener" && cmp -s "$dir/expected.prn" "$dir/raw.prn"; then
        pass "print-matrix --printer: the spooler's raw job is the Linux build's $(stat -c %s "$dir/expected.prn") bytes"
    else
        fail "print-matrix --printer: the printer received other bytes or none (kept in $logs)"
        cp "$dir/expected.prn" "$dir/raw.prn" "$logs/" 2>/dev/null || true
    fi
}

laser_job() {
    local dir=$1 listener=$2 out="$logs/LaserPrintTest-printer.txt"
    if wrun "$win" "set ZORNIK_TEST_LASER_PRINTER=zornik_laser&& LaserPrintTest.exe \
realPrinterGetsThePages -o $(winpath "$out"),txt" >/dev/null 2>&1 &&
        job_arrived "$listener" && head -c 4 "$dir/laser.prn" | grep -q '%!PS' &&
        [ "$(grep -ac '^%%Page:' "$dir/laser.prn")" -eq 2 ]; then
        pass "laser print: QPrinter's job reached the printer as PostScript of 2 pages"
    else
        fail "laser print: $(grep -E '^(FAIL|SKIP)' "$out" | head -1 || true) received $(stat -c %s "$dir/laser.prn" 2>/dev/null || echo 0) bytes"
        cp "$dir/laser.prn" "$logs/" 2>/dev/null || true
    fi
}

# The "printer": every byte of one connection into a file.
socket_printer() {
    python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(1)
s.settimeout(600)
c, _ = s.accept()
with open(sys.argv[2], "wb") as f:
    while True:
        b = c.recv(65536)
        if not b:
            break
        f.write(b)
' "$@"
}

# Waits until the printer's connection has ended (CUPS sends the job a moment after it is queued).
job_arrived() {
    for _ in $(seq 600); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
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
    log "installer: an older version, this one over it, the uninstaller"
    local setup older="$work/older" version
    setup=$(ls "$dist"/ZORNIK-APP-*-setup.exe | head -1)
    version=$(sed -n 's/^project(zornik VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
    local target="$WINEPREFIX/drive_c/Program Files/ZORNIK APP"
    local data="$work/local/Qelvo/ZORNIK APP/data"
    # The older version: the same files under another version number, its zornik-cli.exe told
    # apart by bytes after its end (Windows loads such a file as it is).
    mkdir -p "$older"
    cp -r "$dist/ZORNIK APP" "$older/program"
    printf 'older build' >>"$older/program/zornik-cli.exe"
    makensis -V2 -DVERSION=0.9.0.0 -DDIST="$older/program" -DICON="$repo/resources/zornik.ico" \
        -DOUTFILE="$older/setup.exe" "$repo/tools/windows/installer.nsi" >/dev/null
    wine "$older/setup.exe" /S </dev/null >/dev/null 2>&1 || true
    wineserver -w
    # The older version's data: orders in the data folder, a file of the user's own beside them
    # (reached through a link, as cmd's command line takes no spaces here).
    mkdir -p "$data"
    ln -sfn "$data" "$work/data"
    local db
    db=$(winpath "$work/data/baza.db")
    wrun "$target" "zornik-cli.exe init $db" >/dev/null 2>&1 || true
    wrun "$target" "zornik-cli.exe --db $db demo-data --clients 5 --orders 20" >/dev/null 2>&1 || true
    echo keep >"$data/keep.txt"
    local before
    before=$(sha256sum "$data/baza.db" 2>/dev/null || echo none)
    if ! cmp -s "$older/program/zornik-cli.exe" "$target/zornik-cli.exe" || [ "$before" = none ]; then
        fail "installer: the older version did not install or make its data"
        return
    fi

    wine "$setup" /S </dev/null >/dev/null 2>&1 || true
    wineserver -w
    local menu
    menu=$(find "$WINEPREFIX/drive_c" -iname "ZORNIK APP.lnk" | head -1)
    if [ -n "$menu" ] && cmp -s "$dist/ZORNIK APP/zornik-cli.exe" "$target/zornik-cli.exe" &&
        wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZORNIK APP' \
            /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q "$version\$" &&
        [ "$(sha256sum "$data/baza.db")" = "$before" ] &&
        wrun "$target" "zornik-cli.exe --version" | grep -q "$version" &&
        wrun "$target" "zornik-cli.exe verify $db" >/dev/null 2>&1; then
        pass "installer: $version over 0.9.0.0 replaced the programs in Program Files and kept the data"
    else
        fail "installer: the newer version did not replace the older or touched its data"
        return
    fi

    wine "$target/uninstall.exe" /S </dev/null >/dev/null 2>&1 || true
    wineserver -w
    sleep 2
    if [ ! -e "$target" ] && [ -f "$data/keep.txt" ] && [ "$(sha256sum "$data/baza.db")" = "$before" ]; then
        pass "installer: the uninstaller removed the program folder and left the data"
    else
        fail "installer: the uninstaller left the program or took the data ($(ls "$target" 2>/dev/null | tr '\n' ' '))"
    fi
}

# The portable zip, unpacked to a "USB stick": the programs keep their data beside themselves
# and make no data folder of the user's.
portable() {
    log "portable zip"
    local zip stick="$work/stick" name
    zip=$(ls "$dist"/ZORNIK-APP-*.zip | head -1)
    name=$(basename "$zip" .zip)
    mkdir -p "$stick"
    unzip -q "$zip" -d "$stick"
    local local_data="$work/local/Qelvo/ZORNIK APP/data"
    rm -rf "$local_data"
    if wrun "$stick/$name" "zornik-cli.exe demo-data --clients 3 --orders 5" >/dev/null 2>&1 &&
        [ "$(sqlite3 "$stick/$name/baza.db" 'SELECT count(*) FROM nalozi')" -eq 5 ] &&
        [ ! -e "$local_data" ]; then
        pass "portable: $name.zip runs with its data in baza.db beside the programs"
    else
        fail "portable: $name.zip did not keep its data beside the programs"
    fi
}

run_test_programs
compare_cli
printing
start_program
installer
portable
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
