#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins libgl-dev
    libsqlite3-dev sqlite3
    libqrcodegencpp-dev libzbar-dev libpoppler-private-dev qrencode python3-qrcode
    libzip-dev libexpat1-dev
    libcups2-dev cups cups-client cups-bsd
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    zbar-tools poppler-utils xvfb xauth x11-utils xdotool imagemagick
    python3 python3-xlrd python3-xlwt python3-openpyxl python3-olefile gnumeric
    fonts-dejavu-core fonts-liberation2
    pandoc
    man-db desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
