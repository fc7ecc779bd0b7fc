#!/usr/bin/env bash
# Cross-builds libzip for 64-bit Windows, a static library, with the zlib it
# deflates with (Debian has no zlib for MinGW), both from Debian 12's source
# of the very versions the Linux build uses, into
# ${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/zlib-mingw and .../libzip-mingw,
# where the toolchain file finds them. A second run with the cache present
# does nothing; --force builds again.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
zlib_prefix=$cache/zlib-mingw
prefix=$cache/libzip-mingw
triple=x86_64-w64-mingw32
jobs=${JOBS:-2}
started=$SECONDS

"$here/scripts/install-deps.sh" --only cmake make dpkg-dev mingw-w64 \
  g++-mingw-w64-x86-64-posix libzip-dev zlib1g-dev

zlib_version=$(dpkg-query -W -f='${source:Version}' zlib1g-dev)
version=$(dpkg-query -W -f='${source:Version}' libzip-dev)
stamp=$prefix/.vialtrex-built
wanted="libzip $version; zlib $zlib_version; $("$triple-g++-posix" -dumpfullversion)"
if [[ ${1:-} != --force && -f $stamp && $(<"$stamp") == "$wanted" ]]; then
  echo "libzip y zlib para Windows ya están en $prefix ($((SECONDS - started)) s)"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/libzip-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT

# zlib: its library sources compiled as they are (Debian's source has no
# MinGW makefile), the static library and its two headers, and a
# pkg-config file for libzip's.
zlib_source=$("$here/scripts/debian-source.sh" "$cache/src" zlib "$zlib_version")
rm -rf "$zlib_prefix" "$prefix"
mkdir -p "$work/zlib" "$zlib_prefix/lib/pkgconfig" "$zlib_prefix/include"
for unit in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
  inftrees trees uncompr zutil; do
  nice -n 19 "$triple-gcc-posix" -O2 -I"$zlib_source" -c "$zlib_source/$unit.c" \
    -o "$work/zlib/$unit.o" 2>>"$work/zlib.log" || { tail -50 "$work/zlib.log" >&2; exit 1; }
done
"$triple-gcc-ar-posix" rcs "$zlib_prefix/lib/libz.a" "$work"/zlib/*.o
cp "$zlib_source/zlib.h" "$zlib_source/zconf.h" "$zlib_prefix/include/"
zlib_upstream=${zlib_version#*:}
zlib_upstream=${zlib_upstream%%[.-][a-z]*}
cat >"$zlib_prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$zlib_prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $zlib_upstream
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC

# libzip reads and writes deflate only: no other compression, no
# encryption (Windows' would import bcrypt.dll), no tools, tests or manual.
source_dir=$("$here/scripts/debian-source.sh" "$cache/src" libzip "$version")
cmake -S "$source_dir" -B "$work/libzip" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DZLIB_INCLUDE_DIR="$zlib_prefix/include" -DZLIB_LIBRARY="$zlib_prefix/lib/libz.a" \
  -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF \
  >"$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
nice -n 19 cmake --build "$work/libzip" -j "$jobs" >"$work/build.log" ||
  { tail -50 "$work/build.log" >&2; exit 1; }
cmake --install "$work/libzip" >/dev/null
printf '%s\n' "$wanted" >"$stamp"
echo "libzip $version y zlib $zlib_version para Windows instalados en $prefix" \
  "($((SECONDS - started)) s)"
