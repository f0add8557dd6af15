#!/usr/bin/env bash
# Builds the Windows program on this Debian machine and gathers it into dist/windows/ZORNIK APP/.
#
#   tools/windows/build.sh [--toolchain DIR] [--from-archive FILE] [--toolchain-archive FILE]
#                          [--toolchain-only]
#
# The cross toolchain (Qt and the libraries, built for Windows from Debian's source packages) lives
# in a folder outside the repository, by default ../wintoolchain beside it or $ZORNIK_WIN_TOOLCHAIN,
# and is reused when present. --from-archive unpacks a toolchain packed earlier instead of building
# it; --toolchain-archive packs the toolchain into a relocatable tar.xz once it is there.
set -euo pipefail
shopt -s inherit_errexit
repo=$(cd "$(dirname "$0")/../.." && pwd)
toolchain=${ZORNIK_WIN_TOOLCHAIN:-$(dirname "$repo")/wintoolchain}
from_archive=""
to_archive=""
toolchain_only=0
while [ $# -gt 0 ]; do
    case "$1" in
    --toolchain) toolchain=$2; shift 2 ;;
    --from-archive) from_archive=$(realpath "$2"); shift 2 ;;
    --toolchain-archive) to_archive=$(realpath -m "$2"); shift 2 ;;
    --toolchain-only) toolchain_only=1; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done
mkdir -p "$toolchain"
toolchain=$(cd "$toolchain" && pwd)
jobs=${JOBS:-$(nproc)}
host=x86_64-w64-mingw32
# The toolchain's own builds use a copy of the cross file kept beside them: their build folders
# remember its path, so a moved or other checkout of the repository can still resume them.
cross_file="$toolchain/mingw-w64.cmake"
cmp -s "$repo/tools/windows/mingw-w64.cmake" "$cross_file" ||
    cp "$repo/tools/windows/mingw-w64.cmake" "$cross_file"
export ZORNIK_WIN_TOOLCHAIN=$toolchain
# ccache finds the same sources in other checkouts beside this one.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$repo")}
log() { echo "== $(date +%H:%M:%S) $*"; }

install_tools() {
    bash "$repo/tools/install-deps.sh"
    # locales: the sources of the Serbian locale test.sh runs Wine in.
    local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 nsis
                    dpkg-dev tcl xz-utils ccache locales zip unzip) missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Source packages come through a private apt configuration whose deb-src lines are the system's
# own deb lines, so the system's apt sources stay as they are.
apt_private() {
    local dir="$toolchain/src/apt"
    apt_opts=(-o "Dir::Etc::sourcelist=$dir/sources.list" -o "Dir::Etc::sourceparts=$dir/parts"
              -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache"
              -o "APT::Sandbox::User=root")
    [ -f "$dir/ready" ] && return
    mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial"
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list 2>/dev/null >"$dir/sources.list" || true
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$dir/parts/$(basename "$f")"
    done
    apt-get "${apt_opts[@]}" update -q
    touch "$dir/ready"
}

# Unpacks Debian's source of a package (with its patches) and prints the folder: the only line
# it writes to standard output, which its callers capture (apt's and tar's words go to stderr).
fetch_source() {
    local package=$1 dir="$toolchain/src/$1"
    [ -f "$dir/.unpacked" ] || unpack_source "$package" "$dir" >&2
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

unpack_source() {
    local package=$1 dir=$2
    apt_private
    rm -rf "$dir"
    mkdir -p "$dir"
    # A version whose source a mirror lacks (security updates may) gives way to the next.
    local version fetched=0
    for version in "" $(apt-cache "${apt_opts[@]}" showsrc "$package" | sed -n 's/^Version: //p'); do
        if (cd "$dir" && apt-get "${apt_opts[@]}" source -q "$package${version:+=$version}"); then
            fetched=1
            break
        fi
        # Where only the packaging is missing, upstream's tarball alone will do.
        if ls "$dir"/*.orig.tar.* >/dev/null 2>&1; then
            tar -xf "$(ls "$dir"/*.orig.tar.* | head -1)" -C "$dir"
            fetched=1
            break
        fi
        rm -rf "${dir:?}"/*
    done
    [ $fetched -eq 1 ] || { echo "cannot fetch the source of $package"; return 1; }
    touch "$dir/.unpacked"
}

done_stamp() { [ -f "$toolchain/stamps/$1" ]; }
mark_done() { mkdir -p "$toolchain/stamps" && touch "$toolchain/stamps/$1"; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache
                                          -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cross_cmake() {
    local src=$1 name=$2
    shift 2
    cmake -S "$src" -B "$toolchain/build/$name" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$cross_file" -DCMAKE_INSTALL_PREFIX="$toolchain/deps" \
        -DCMAKE_PREFIX_PATH="$toolchain/deps" "${launcher[@]}" "$@" >/dev/null
    nice -n 10 cmake --build "$toolchain/build/$name" -j "$jobs"
    cmake --install "$toolchain/build/$name" >/dev/null
}
qt_host=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# pkg-config files that find their prefix from where they lie, so the toolchain can move.
relocate_pc() {
    sed -i "s|^prefix=.*|prefix=\${pcfiledir}/../..|; s|$toolchain/deps|\${prefix}|g" \
        "$toolchain"/deps/lib/pkgconfig/*.pc
}

build_qt() {
    done_stamp qtbase && return
    log "Qt (qtbase) for Windows"
    local src
    src=$(fetch_source qt6-base)
    # Only the windows and offscreen platform plugins are shipped.
    sed -i '/add_subdirectory(direct2d)/d; /add_subdirectory(minimal)$/d' \
        "$src/src/plugins/platforms/CMakeLists.txt"
    cmake -S "$src" -B "$toolchain/build/qtbase" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$cross_file" -DCMAKE_INSTALL_PREFIX="$toolchain/qt" "${qt_host[@]}" \
        "${launcher[@]}" -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON -DFEATURE_system_zlib=OFF \
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF -DFEATURE_graphicsview=OFF \
        >/dev/null
    nice -n 10 cmake --build "$toolchain/build/qtbase" -j "$jobs"
    cmake --install "$toolchain/build/qtbase" >/dev/null
    mark_done qtbase
}

build_zlib() {
    done_stamp zlib && return
    log "zlib"
    local src
    src=$(fetch_source zlib)
    # Debian's source has no Windows makefile: the library is small enough to compile directly.
    local out="$toolchain/build/zlib" file objects=()
    mkdir -p "$out" "$toolchain/deps/bin" "$toolchain/deps/lib" "$toolchain/deps/include"
    for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        nice -n 10 $host-gcc-posix -O2 -c "$src/$file.c" -o "$out/$file.o"
        objects+=("$out/$file.o")
    done
    $host-gcc-posix -shared "${objects[@]}" -o "$toolchain/deps/bin/zlib1.dll" \
        -Wl,--out-implib,"$toolchain/deps/lib/libz.dll.a"
    cp "$src/zlib.h" "$src/zconf.h" "$toolchain/deps/include/"
    mkdir -p "$toolchain/deps/lib/pkgconfig"
    cat >"$toolchain/deps/lib/pkgconfig/zlib.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: 1.2.13
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
    mark_done zlib
}

build_expat() {
    done_stamp expat && return
    log "expat"
    local src
    src=$(fetch_source expat)
    [ -f "$src/CMakeLists.txt" ] || src="$src/expat"
    # Debian's security patches test "XML_DTD == 1", as its autotools build defines it.
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat_config.h.cmake"
    cross_cmake "$src" expat -DEXPAT_SHARED_LIBS=ON -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
    relocate_pc
    mark_done expat
}

build_libzip() {
    done_stamp libzip && return
    log "libzip"
    local src
    src=$(fetch_source libzip)
    cross_cmake "$src" libzip -DBUILD_SHARED_LIBS=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
        -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
        -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON \
        -DZLIB_INCLUDE_DIR="$toolchain/deps/include" -DZLIB_LIBRARY="$toolchain/deps/lib/libz.dll.a"
    relocate_pc
    mark_done libzip
}

# SQLite's amalgamation is generated on this machine (it needs tclsh), then compiled for Windows.
build_sqlite() {
    done_stamp sqlite && return
    log "SQLite"
    local src out="$toolchain/build/sqlite"
    src=$(fetch_source sqlite3)
    rm -rf "$out"
    mkdir -p "$out" "$toolchain/deps/bin" "$toolchain/deps/lib/pkgconfig" "$toolchain/deps/include"
    (cd "$out" && "$src/configure" >/dev/null && nice -n 10 make sqlite3.c >/dev/null)
    nice -n 10 $host-gcc-posix -O2 -shared -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
        -DSQLITE_ENABLE_FTS5 -DSQLITE_DEFAULT_FOREIGN_KEYS=0 "$out/sqlite3.c" \
        -o "$toolchain/deps/bin/libsqlite3-0.dll" -Wl,--out-implib,"$toolchain/deps/lib/libsqlite3.dll.a"
    cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$toolchain/deps/include/"
    mark_done sqlite
}

build_qrcodegen() {
    done_stamp qrcodegen && return
    log "qrcodegen"
    local src out="$toolchain/build/qrcodegen"
    src=$(fetch_source qr-code-generator)
    mkdir -p "$out" "$toolchain/deps/include/qrcodegen" "$toolchain/deps/lib/pkgconfig"
    $host-g++-posix -O2 -std=c++17 -c "$src/cpp/qrcodegen.cpp" -o "$out/qrcodegen.o"
    rm -f "$toolchain/deps/lib/libqrcodegencpp.a"
    $host-ar rcs "$toolchain/deps/lib/libqrcodegencpp.a" "$out/qrcodegen.o"
    cp "$src/cpp/qrcodegen.hpp" "$toolchain/deps/include/qrcodegen/"
    cat >"$toolchain/deps/lib/pkgconfig/qrcodegencpp.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include/qrcodegen
Name: qrcodegencpp
Description: QR Code generator library - C++ version
Version: 1.8.0
Libs: -L\${libdir} -lqrcodegencpp
Cflags: -I\${includedir}
EOF
    mark_done qrcodegen
}

build_googletest() {
    done_stamp googletest && return
    log "googletest"
    local src
    src=$(fetch_source googletest)
    cross_cmake "$src" googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
    relocate_pc
    mark_done googletest
}

# The QR reader: zbar for pictures, poppler's core library and its Splash renderer for PDF
# documents (what the reader uses; poppler's Qt frontend is not), with what poppler needs to read
# the PDFs people get: freetype for their fonts, libjpeg for scanned pages. JPEG 2000 uses
# poppler's own decoder; colour management, PNG output and the rest are left out.
build_freetype() {
    done_stamp freetype && return
    log "freetype"
    local src
    src=$(fetch_source freetype)
    cross_cmake "$src" freetype -DBUILD_SHARED_LIBS=ON -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_INCLUDE_DIR="$toolchain/deps/include" -DZLIB_LIBRARY="$toolchain/deps/lib/libz.dll.a"
    relocate_pc
    mark_done freetype
}

build_libjpeg() {
    done_stamp libjpeg && return
    log "libjpeg-turbo"
    local src
    src=$(fetch_source libjpeg-turbo)
    # Without SIMD: it would need nasm, and a bill's scan decodes fast enough without it.
    cross_cmake "$src" libjpeg -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
    relocate_pc
    mark_done libjpeg
}

# zbar's library part that finds QR codes in a grey picture, compiled directly: its autotools
# build would want GNU libiconv, which Debian has no source package of. The reader takes a code's
# bytes as they are (ZBAR_CFG_BINARY), so the character set guessing, the one use of iconv, is
# never reached: a stand-in iconv that converts nothing takes its place.
build_zbar() {
    done_stamp zbar && return
    log "zbar"
    local src out="$toolchain/build/zbar" file objects=()
    src=$(fetch_source zbar)
    rm -rf "$out"
    mkdir -p "$out/include" "$toolchain/deps/bin" "$toolchain/deps/lib/pkgconfig" \
        "$toolchain/deps/include"
    cat >"$out/include/config.h" <<'EOF_CONFIG'
#define ZBAR_VERSION_MAJOR 0
#define ZBAR_VERSION_MINOR 23
#define ZBAR_VERSION_PATCH 92
#define HAVE_ERRNO_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_UNISTD_H 1
#define NO_STATS 1
#define ENABLE_QRCODE 1
#define ENABLE_EAN 0
#define ENABLE_DATABAR 0
#define ENABLE_CODE128 0
#define ENABLE_CODE93 0
#define ENABLE_CODE39 0
#define ENABLE_CODABAR 0
#define ENABLE_I25 0
#define ENABLE_PDF417 0
#define ENABLE_SQCODE 0
EOF_CONFIG
    cat >"$out/include/iconv.h" <<'EOF_ICONV'
#include <errno.h>
#include <stddef.h>
typedef void* iconv_t;
static inline iconv_t iconv_open(const char* to, const char* from)
{
    (void)to; (void)from; errno = EINVAL; return (iconv_t)-1;
}
static inline size_t iconv(iconv_t cd, char** in, size_t* inleft, char** out, size_t* outleft)
{
    (void)cd; (void)in; (void)inleft; (void)out; (void)outleft; errno = EINVAL; return (size_t)-1;
}
static inline int iconv_close(iconv_t cd) { (void)cd; return 0; }
EOF_ICONV
    for file in config error symbol image convert refcnt img_scanner scanner decoder misc \
        video video/null \
        decoder/qr_finder qrcode/qrdec qrcode/qrdectxt qrcode/rs qrcode/isaac qrcode/bch15_5 \
        qrcode/binarize qrcode/util; do
        nice -n 10 $host-gcc-posix -O2 -I"$out/include" -I"$src/include" \
            -I"$src/zbar" -c "$src/zbar/$file.c" -o "$out/${file//\//_}.o"
        objects+=("$out/${file//\//_}.o")
    done
    $host-gcc-posix -shared "${objects[@]}" -o "$toolchain/deps/bin/libzbar-0.dll" \
        -Wl,--out-implib,"$toolchain/deps/lib/libzbar.dll.a"
    cp -r "$src/include/zbar.h" "$src/include/zbar" "$toolchain/deps/include/"
    cat >"$toolchain/deps/lib/pkgconfig/zbar.pc" <<EOF_PC
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zbar
Description: bar code scanning and decoding (QR codes only)
Version: 0.23.92
Libs: -L\${libdir} -lzbar
Cflags: -I\${includedir}
EOF_PC
    mark_done zbar
}

build_poppler() {
    done_stamp poppler && return
    log "poppler"
    local src
    src=$(fetch_source poppler)
    cross_cmake "$src" poppler -DBUILD_SHARED_LIBS=ON -DENABLE_UNSTABLE_API_ABI_HEADERS=ON \
        -DENABLE_UTILS=OFF -DENABLE_CPP=OFF -DENABLE_GLIB=OFF \
        -DENABLE_GOBJECT_INTROSPECTION=OFF -DENABLE_GTK_DOC=OFF -DENABLE_QT5=OFF -DENABLE_QT6=OFF \
        -DENABLE_BOOST=OFF -DENABLE_LIBOPENJPEG=unmaintained -DENABLE_DCTDECODER=libjpeg \
        -DENABLE_CMS=none -DENABLE_LIBCURL=OFF -DENABLE_ZLIB=ON -DENABLE_ZLIB_UNCOMPRESS=OFF \
        -DBUILD_GTK_TESTS=OFF -DBUILD_QT5_TESTS=OFF -DBUILD_QT6_TESTS=OFF -DBUILD_CPP_TESTS=OFF \
        -DBUILD_MANUAL_TESTS=OFF -DRUN_GPERF_IF_PRESENT=OFF -DWITH_Cairo=OFF -DWITH_NSS3=OFF \
        -DWITH_PNG=OFF -DWITH_TIFF=OFF \
        -DZLIB_INCLUDE_DIR="$toolchain/deps/include" -DZLIB_LIBRARY="$toolchain/deps/lib/libz.dll.a"
    relocate_pc
    mark_done poppler
}

build_toolchain() {
    if [ -n "$from_archive" ] && [ ! -f "$toolchain/stamps/qtbase" ]; then
        log "unpacking $from_archive into $toolchain"
        tar -xJf "$from_archive" -C "$toolchain"
    fi
    build_zlib
    build_expat
    build_libzip
    build_sqlite
    build_qrcodegen
    build_googletest
    build_qt
    build_freetype
    build_libjpeg
    build_poppler
    build_zbar
}

install_tools
build_toolchain
if [ -n "$to_archive" ]; then
    log "packing the toolchain into $to_archive"
    mkdir -p "$(dirname "$to_archive")"
    tar -cJf "$to_archive" -C "$toolchain" --exclude=./src --exclude=./build .
fi
[ $toolchain_only -eq 1 ] && exit 0

# What our own build-time tools make (the manual, drawn by the program's windows, and the
# pictures drawn from the SVG icons) comes from a build for this machine, which also gives
# test.sh the Linux zornik-cli to compare with.
build_host() {
    log "build for this machine"
    cmake -S "$repo" -B "$repo/build-windows/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZORNIK_BENCH=OFF "${launcher[@]}" >/dev/null
    nice -n 10 cmake --build "$repo/build-windows/host" -j "$jobs" --target help_pdf program_pictures zornik-cli
}

build_program() {
    log "ZORNIK APP for Windows"
    cmake -S "$repo" -B "$out" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$cross_file" -DZORNIK_WIN_TOOLCHAIN="$toolchain" \
        -DCMAKE_PREFIX_PATH="$toolchain/qt;$toolchain/deps" "${qt_host[@]}" "${launcher[@]}" \
        -DZORNIK_BENCH=OFF -DZORNIK_WERROR=ON -DZORNIK_QR_READER=ON -DZORNIK_HOST_BUILD_DIR="$repo/build-windows/host" \
        >/dev/null
    nice -n 10 cmake --build "$out" -j "$jobs"
}

# The DLLs a Windows binary loads that are not the system's: Qt's, the libraries', MinGW's.
runtime_dirs() {
    echo "$toolchain/qt/bin" "$toolchain/deps/bin"
    dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)"
    dirname "$($host-g++-posix -print-file-name=libgcc_s_seh-1.dll)"
    echo /usr/$host/lib
}

dll_closure() {
    local -A seen=()
    local queue=("$@") file dll dir
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        for dll in $($host-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
            [ -n "${seen[$dll]:-}" ] && continue
            seen[$dll]=1
            for dir in $(runtime_dirs); do
                if [ -f "$dir/$dll" ]; then
                    echo "$dir/$dll"
                    queue+=("$dir/$dll")
                    break
                fi
            done
        done
    done
}

# Copies the Qt plugins and every DLL the programs and plugins need into a folder.
deploy_runtime() {
    local target=$1 plugin binaries=()
    shift
    # The JPEG plugin: the QR reader reads photographed and scanned bills.
    for plugin in platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll \
        imageformats/qjpeg.dll; do
        mkdir -p "$target/$(dirname "$plugin")"
        cp "$toolchain/qt/plugins/$plugin" "$target/$plugin"
        binaries+=("$target/$plugin")
    done
    dll_closure "$@" "${binaries[@]}" | sort -u | while read -r dll; do cp "$dll" "$target/"; done
}

gather() {
    log "gathering $dist"
    rm -rf "$dist"
    mkdir -p "$dist"
    cp "$out/bin/zornik.exe" "$out/bin/zornik-cli.exe" "$out/bin/baza-template.db" \
        "$out/bin/help.pdf" "$out/bin/nalog_prenos.lrf" "$out/bin/nalog_uplata.lrf" \
        "$out/bin/LiberationSans-LICENSE.txt" "$dist/"
    deploy_runtime "$dist" "$dist/zornik.exe" "$dist/zornik-cli.exe"
    # What is shipped carries no debugging symbols (MinGW's libstdc++ alone has 20 MB of them).
    find "$dist" \( -name '*.exe' -o -name '*.dll' \) -exec $host-strip --strip-unneeded {} +
    # The tests run from the build folder, beside the same DLLs.
    deploy_runtime "$out/bin" "$out"/bin/*.exe
}

make_installer() {
    local version
    version=$(sed -n 's/^project(zornik VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
    log "installer ZORNIK-APP-$version-setup.exe"
    rm -f "$repo"/dist/windows/ZORNIK-APP-*-setup.exe
    makensis -V2 -DVERSION="$version" -DDIST="$dist" -DICON="$repo/resources/zornik.ico" \
        -DOUTFILE="$repo/dist/windows/ZORNIK-APP-$version-setup.exe" \
        "$repo/tools/windows/installer.nsi" >/dev/null
}

# The same program folder as a zip to run from anywhere, a USB stick say: the empty database
# beside the programs keeps the data there too (the portable rule). Its folder carries the
# version, so that a newer zip unpacked beside an older one cannot replace the older's data.
make_portable() {
    local version name zip
    version=$(sed -n 's/^project(zornik VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
    name="ZORNIK-APP-$version"
    zip="$repo/dist/windows/$name.zip"
    log "portable $name.zip"
    local stage="$repo/build-windows/portable"
    rm -rf "$stage" "$repo"/dist/windows/ZORNIK-APP-*.zip
    mkdir -p "$stage"
    cp -r "$dist" "$stage/$name"
    cp "$dist/baza-template.db" "$stage/$name/baza.db"
    (cd "$stage" && zip -qr -X "$zip" "$name")
}

out="$repo/build-windows/release"
dist="$repo/dist/windows/ZORNIK APP"
build_host
build_program
gather
make_installer
make_portable
log "done: $dist"
