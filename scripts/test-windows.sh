#!/usr/bin/env bash
# The Windows stage of `make test`: cross-builds the core, the command line
# and their tests for 64-bit Windows and runs them under wine, then checks
# that vialtrex-convert.exe writes the same bytes as the Linux build.
#   scripts/test-windows.sh BUILD_FOLDER LINUX_VIALTREX_CONVERT
# Says how long each step took.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
linux_convert=$(realpath "$2")
jobs=${JOBS:-2}

step_start=$SECONDS
times=()
step() {
  times+=("$(printf '  %-34s %4d s' "$1" $((SECONDS - step_start)))")
  step_start=$SECONDS
}
report() { printf '%s\n' "Etapa de Windows:" "${times[@]}"; }
# Whether the stage passes or not, no wine process outlives it: the server
# would hold on to the prefix, and to nothing of the caller's.
finish() {
  "$here/scripts/wine-env.sh" --stop
  report
}
trap finish EXIT

"$here/scripts/install-deps.sh" --only cmake make dpkg-dev mingw-w64 g++-mingw-w64-x86-64-posix \
  wine wine64 googletest libgeographiclib-dev libexpat1-dev libzip-dev zlib1g-dev
step "paquetes (MinGW-w64, wine, fuentes)"
"$here/scripts/build-gtest-mingw.sh"
step "GoogleTest para Windows"
"$here/scripts/build-geographiclib-mingw.sh"
"$here/scripts/build-expat-mingw.sh"
"$here/scripts/build-libzip-mingw.sh"
step "GeographicLib, expat y libzip para Windows"
# shellcheck source=scripts/wine-env.sh
source "$here/scripts/wine-env.sh"
step "prefijo de wine"

cmake -S "$here" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIALTREX_BUILD_UI=OFF -DVIALTREX_WERROR="${WERROR:-ON}" \
  -DVIALTREX_LINUX_CONVERT="$linux_convert" >/dev/null
cmake --build "$build" -j "$jobs" --target vialtrex-convert core_tests hardening_tests
step "compilación cruzada"
(cd "$build" && ctest --output-on-failure -j "$jobs")
step "pruebas bajo wine"
"$here/tests/windows/clean_environment.sh" "$build"
step "sin locale, por una tubería"
