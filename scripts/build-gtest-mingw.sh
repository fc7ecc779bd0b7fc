#!/usr/bin/env bash
# Cross-builds GoogleTest and GoogleMock for 64-bit Windows from Debian's
# sources (/usr/src/googletest, package googletest) with the project's
# MinGW-w64 toolchain, into ${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/gtest-mingw.
# The toolchain file finds them there by itself. A second run with the
# cache present does nothing; --force builds again.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
prefix=$cache/gtest-mingw
jobs=${JOBS:-2}
started=$SECONDS

"$here/scripts/install-deps.sh" --only cmake make mingw-w64 g++-mingw-w64-x86-64-posix \
  wine wine64 googletest

source_dir=/usr/src/googletest
version=$(dpkg-query -W -f='${Version}' googletest)
stamp=$prefix/.vialtrex-built
# Rebuilt when Debian updates either the sources or the compiler.
wanted="googletest $version; $(x86_64-w64-mingw32-g++-posix -dumpfullversion)"

if [[ ${1:-} != --force && -f $stamp && $(<"$stamp") == "$wanted" ]]; then
  echo "GoogleTest para Windows ya está en $prefix ($((SECONDS - started)) s)"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/gtest-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
# Static libraries, and gtest's own runtime choice left alone: the test
# programs link everything statically with -static from the toolchain.
cmake -S "$source_dir" -B "$work" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF \
  -Dgtest_disable_pthreads=OFF \
  >"$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
nice -n 19 cmake --build "$work" -j "$jobs" >"$work/build.log" || { tail -50 "$work/build.log" >&2; exit 1; }
cmake --install "$work" >/dev/null
printf '%s\n' "$wanted" >"$stamp"
echo "GoogleTest para Windows instalado en $prefix ($((SECONDS - started)) s)"
