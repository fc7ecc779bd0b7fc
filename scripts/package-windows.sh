#!/usr/bin/env bash
# `make windows`: vialtrex-convert for 64-bit Windows, statically linked,
# with its README, in dist/vialtrex-convert-<version>-win64.zip.
#   scripts/package-windows.sh BUILD_FOLDER
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build-win-release}
triple=x86_64-w64-mingw32

"$here/scripts/install-deps.sh" --only cmake make mingw-w64 g++-mingw-w64-x86-64-posix
"$here/scripts/build-geographiclib-mingw.sh"
"$here/scripts/build-expat-mingw.sh"
"$here/scripts/build-libzip-mingw.sh"
cmake -S "$here" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVIALTREX_BUILD_UI=OFF -DBUILD_TESTING=OFF \
  -DVIALTREX_MINGW_STATIC_RUNTIME=ON >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target vialtrex-convert

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vialtrex-convert-$version-win64
stage=$build/$name
rm -rf "$stage"
mkdir -p "$stage"
"$triple-strip" -o "$stage/vialtrex-convert.exe" "$build/vialtrex-convert.exe"

# Only DLLs that every Windows has: the C++ runtime is inside the .exe.
imports=$("$triple-objdump" -p "$stage/vialtrex-convert.exe" | sed -n 's/^\tDLL Name: //p')
for dll in $imports; do
  case ${dll^^} in
    KERNEL32.DLL | MSVCRT.DLL | SHELL32.DLL | USER32.DLL | ADVAPI32.DLL | API-MS-WIN-*) ;;
    *)
      echo "vialtrex-convert.exe necesita $dll, que Windows no trae" >&2
      exit 1
      ;;
  esac
done

# CR LF and a byte-order mark, so that Notepad shows the accents right.
{
  printf '\xEF\xBB\xBF'
  sed 's/$/\r/' "$here/packaging/windows/README.txt"
} >"$stage/README.txt"

mkdir -p "$here/dist"
rm -f "$here/dist/$name.zip"
(cd "$build" && cmake -E tar cf "$here/dist/$name.zip" --format=zip "$name")
echo "dist/$name.zip"
