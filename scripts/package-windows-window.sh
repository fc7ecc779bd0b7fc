#!/usr/bin/env bash
# `make windows-window`: the window, vialtrex.exe, and vialtrex-convert.exe
# for 64-bit Windows, with the Qt DLLs and plugins they load, the MinGW
# runtime and Qt's Spanish catalogue, in dist/vialtrex-<version>-win64.zip.
# Unzipped anywhere, it runs; nothing is installed.
#   scripts/package-windows-window.sh BUILD_FOLDER
# Builds Qt for Windows first if the cache lacks it (scripts/build-qt-mingw.sh:
# hours the first time). VIALTREX_WINDOW_TESTS=ON also configures the tests,
# for scripts/test-windows-window.sh.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build-win-window}
triple=x86_64-w64-mingw32
cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
qt=$cache/qt6-mingw
tests=${VIALTREX_WINDOW_TESTS:-OFF}

"$here/scripts/install-deps.sh" --only cmake make mingw-w64 g++-mingw-w64-x86-64-posix \
  librsvg2-bin icoutils fonts-dejavu-core qt6-translations-l10n
"$here/scripts/build-qt-mingw.sh"
"$here/scripts/build-geographiclib-mingw.sh"
"$here/scripts/build-expat-mingw.sh"
"$here/scripts/build-libzip-mingw.sh"
[[ $tests == ON ]] && "$here/scripts/build-gtest-mingw.sh"

# The runtime as DLLs, shared with Qt's: one C++ runtime in the process.
cmake -S "$here" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVIALTREX_BUILD_UI=ON -DBUILD_TESTING="$tests" \
  -DVIALTREX_WERROR="${WERROR:-ON}" -DVIALTREX_MINGW_STATIC_RUNTIME=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target vialtrex vialtrex-convert

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vialtrex-$version-win64
stage=$build/$name
rm -rf "$stage"
mkdir -p "$stage"/{platforms,styles,imageformats,translations}

strip_to() { "$triple-strip" -o "$2" "$1"; }
strip_to "$build/vialtrex.exe" "$stage/vialtrex.exe"
strip_to "$build/vialtrex-convert.exe" "$stage/vialtrex-convert.exe"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt/bin/$dll.dll" "$stage/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt/plugins/imageformats/"*.dll "$stage/imageformats/"
# Qt's SVG plugins, when the SVG module was built; without them the window
# takes its pictures from the PNG renders inside vialtrex.exe.
if [[ -d $qt/plugins/iconengines ]]; then
  mkdir -p "$stage/iconengines"
  cp "$qt/plugins/iconengines/"*.dll "$stage/iconengines/"
fi
[[ -f $qt/bin/Qt6Svg.dll ]] && cp "$qt/bin/Qt6Svg.dll" "$stage/"
# Debian ships them with their symbols: 25 MB, 2 MB without.
gcc_dir=$(dirname "$("$triple-g++-posix" -print-libgcc-file-name)")
for dll in "$gcc_dir/libgcc_s_seh-1.dll" "$gcc_dir/libstdc++-6.dll" \
  "/usr/$triple/lib/libwinpthread-1.dll"; do
  "$triple-strip" --strip-unneeded -o "$stage/$(basename "$dll")" "$dll"
done
# The catalogue is the same file on every platform.
cp /usr/share/qt6/translations/qtbase_es.qm "$stage/translations/"

# Every DLL a program or plugin loads is in the zip or comes with Windows.
missing=0
while IFS= read -r -d '' binary; do
  for dll in $("$triple-objdump" -p "$binary" | sed -n 's/^\tDLL Name: //p'); do
    [[ -n $(find "$stage" -maxdepth 1 -iname "$dll" -print -quit) ]] && continue
    case ${dll,,} in
      kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | \
        oleaut32.dll | comdlg32.dll | imm32.dll | winmm.dll | uxtheme.dll | dwmapi.dll | \
        version.dll | shlwapi.dll | setupapi.dll | netapi32.dll | userenv.dll | ws2_32.dll | \
        mpr.dll | authz.dll | shcore.dll | wtsapi32.dll | d3d9.dll | d3d11.dll | dxgi.dll | \
        dwrite.dll | d2d1.dll | msvcrt.dll | api-ms-win-*) ;;
      *)
        echo "${binary#"$stage"/} necesita $dll, que ni el zip ni Windows traen" >&2
        missing=1
        ;;
    esac
  done
done < <(find "$stage" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
((missing == 0)) || exit 1

# CR LF and a byte-order mark, so that Notepad shows the accents right.
{
  printf '\xEF\xBB\xBF'
  sed 's/$/\r/' "$here/packaging/windows/README-window.txt"
} >"$stage/README.txt"

mkdir -p "$here/dist"
rm -f "$here/dist/$name.zip"
(cd "$build" && cmake -E tar cf "$here/dist/$name.zip" --format=zip "$name")
echo "dist/$name.zip"
