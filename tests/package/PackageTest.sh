#!/usr/bin/env bash
# The Debian package as a user gets it: CPack builds it from the build folder, dpkg -x unpacks it
# into a temporary root, and the programs run from there and find their shipped files. The menu
# entry and the software-centre description pass their validators, the man page renders, the
# bash completion loads.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb, got ${debs[*]}"
deb=${debs[0]}
dpkg-deb --field "$deb" Package | grep -qx zornik || fail "package name"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6core6' || fail "no Qt in Depends"
dpkg-deb --field "$deb" Depends | grep -q 'qt6-qpa-plugins' || fail "no display plugins in Depends"

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
app_id=rs.qelvo.zornik
for file in bin/zornik bin/zornik-cli share/zornik/baza-template.db share/zornik/help.pdf \
    share/zornik/nalog_prenos.lrf share/zornik/nalog_uplata.lrf \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/48x48/apps/$app_id.png \
    share/icons/hicolor/256x256/apps/$app_id.png share/man/man1/zornik-cli.1.gz \
    share/bash-completion/completions/zornik-cli; do
    [ -s "$usr/$file" ] || fail "missing /usr/$file"
done
for size in 48 256; do
    png_size=$(python3 -c 'import struct, sys; print(*struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:]))' \
        "$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
    [ "$png_size" = "$size $size" ] || fail "icon ${size}x${size} is $png_size"
done

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli"

# The programs run from the unpacked root with a data folder of their own.
export LOCALAPPDATA=$work/data
version=$("$usr/bin/zornik-cli" --version)
[ "$version" = "zornik-cli (ZORNIK APP) $(dpkg-deb --field "$deb" Version | sed 's/-[^-]*$//')" ] ||
    fail "version: $version"
"$usr/bin/zornik-cli" init "$work/nova.db" >/dev/null || fail "init from the installed template"
"$usr/bin/zornik-cli" verify "$work/nova.db" >/dev/null || fail "verify"
"$usr/bin/zornik-cli" --db "$work/nova.db" print-pdf --calibration --out "$work/k.pdf" >/dev/null 2>&1 ||
    fail "print-pdf with the installed report template"
head -c 4 "$work/k.pdf" | grep -q '%PDF' || fail "calibration page"

MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$usr/share/man/man1/zornik-cli.1.gz" | grep -q 'zornik-cli export' ||
    fail "man page"
bash -c "source '$usr/share/bash-completion/completions/zornik-cli' && complete -p zornik-cli" \
    >/dev/null || fail "bash completion"
echo "ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
