#!/usr/bin/env bash
# Cross-builds GeographicLib for 64-bit Windows, a static library, from
# Debian 12's source of the very version the Linux build uses, into
# ${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/geographiclib-mingw. The toolchain
# file finds it there, by CMake package or pkg-config. A second run with
# the cache present does nothing; --force builds again.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
prefix=$cache/geographiclib-mingw
jobs=${JOBS:-2}
started=$SECONDS

"$here/scripts/install-deps.sh" --only cmake make dpkg-dev mingw-w64 \
  g++-mingw-w64-x86-64-posix libgeographiclib-dev

version=$(dpkg-query -W -f='${source:Version}' libgeographiclib-dev)
stamp=$prefix/.vialtrex-built
wanted="geographiclib $version; $(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
if [[ ${1:-} != --force && -f $stamp && $(<"$stamp") == "$wanted" ]]; then
  echo "GeographicLib para Windows ya está en $prefix ($((SECONDS - started)) s)"
  exit 0
fi

source_dir=$("$here/scripts/debian-source.sh" "$cache/src" geographiclib "$version")
work=$(mktemp -d "${TMPDIR:-/tmp}/geographiclib-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
# The library alone: the tools, manual pages and examples stay out (an
# empty folder means "do not install").
cmake -S "$source_dir" -B "$work" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_DOCUMENTATION=OFF -DBUILD_MANPAGES=OFF \
  -DBINDIR= -DSBINDIR= -DMANDIR= -DDOCDIR= -DEXAMPLEDIR= \
  >"$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
nice -n 19 cmake --build "$work" -j "$jobs" --target GeographicLib_STATIC >"$work/build.log" ||
  { tail -50 "$work/build.log" >&2; exit 1; }
cmake --install "$work" >/dev/null
printf '%s\n' "$wanted" >"$stamp"
echo "GeographicLib para Windows instalado en $prefix ($((SECONDS - started)) s)"
