#!/usr/bin/env bash
# Cross-builds the part of Qt 6 the window needs (Core, Gui, Widgets, the
# Windows platform plugin and styles, and the SVG image plugin when its
# sources can be had) for 64-bit Windows, from Debian 12's own sources and
# against Debian's Qt host tools of the same version (moc, rcc, uic).
# Shared DLLs, with the MinGW runtime as DLLs too, for the window's zip.
#
#   scripts/build-qt-mingw.sh            builds what is missing, else nothing
#   scripts/build-qt-mingw.sh --force    builds again from the sources
#
# Installs into ${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/qt6-mingw. Sources
# and build folders stay in qt6-src and qt6-build beside it, so an
# interrupted build goes on where it stopped; ninja's output goes to
# qt6-build/<module>.log. Runs at the lowest priority with JOBS=2 jobs, as
# the machine is shared. Needs root the first time, for apt.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
prefix=$cache/qt6-mingw
sources=$cache/qt6-src
builds=$cache/qt6-build
jobs=${JOBS:-2}
toolchain=$here/cmake/toolchains/mingw-w64-x86_64.cmake
started=$SECONDS
force=false
[[ ${1:-} == --force ]] && force=true

say() { echo "build-qt-mingw: $*"; }
elapsed() {
  local s=$((SECONDS - started))
  printf '%d min %02d s' $((s / 60)) $((s % 60))
}

"$here/scripts/install-deps.sh" --only cmake ninja-build perl dpkg-dev \
  mingw-w64 g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools qt6-svg-dev

# The target Qt must be the very version of the host tools that generate
# code for it.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
svg_version=$(dpkg-query -W -f='${source:Version}' qt6-svg-dev)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)

# A module is built again when its Debian version, the compiler or this
# script change. The toolchain file does not shape Qt's own code; its copy
# below is refreshed on each build.
recipe=$(sha256sum <"${BASH_SOURCE[0]}" | cut -c1-16)
stamp_of() { echo "$prefix/.vialtrex-$1"; }
wanted_of() { echo "$1 $2; mingw $compiler; recipe $recipe"; }
is_built() {
  local stamp
  stamp=$(stamp_of "$1")
  ! $force && [[ -f $stamp && $(<"$stamp") == "$(wanted_of "$1" "$2")" ]]
}

if is_built qtbase "$qt_version" && is_built qtsvg "$svg_version"; then
  say "Qt $qt_version para Windows ya está en $prefix ($(elapsed))"
  exit 0
fi

# Configures, builds and installs one module; ninja's output goes to a log.
build_module() {
  local name=$1 source=$2
  shift 2
  local build=$builds/$name log=$builds/$name.log
  local options
  options=$(printf '%s\n' "$source" "$@")
  # The same options on a build folder already configured: ninja resumes
  # where an interrupted build stopped.
  if $force || [[ ! -f $build/build.ninja || ! -f $build/.vialtrex-options ||
    $(<"$build/.vialtrex-options") != "$options" ]]; then
    rm -rf "$build"
    mkdir -p "$build"
    say "configurando $name"
    if ! cmake -G Ninja -S "$source" -B "$build" "$@" >"$builds/$name-configure.log" 2>&1; then
      tail -n 40 "$builds/$name-configure.log" >&2
      echo "build-qt-mingw: falló la configuración de $name; véase $builds/$name-configure.log" >&2
      return 1
    fi
    printf '%s\n' "$options" >"$build/.vialtrex-options"
  fi
  say "compilando $name (nice 19, $jobs trabajos; registro en $log)"
  if ! nice -n 19 cmake --build "$build" -j "$jobs" >"$log" 2>&1; then
    grep -E -B2 -A12 'FAILED:|error:' "$log" | head -n 60 >&2 || tail -n 40 "$log" >&2
    echo "build-qt-mingw: falló la compilación de $name; véase $log" >&2
    return 1
  fi
  cmake --install "$build" --strip >"$builds/$name-install.log" 2>&1 || {
    tail -n 20 "$builds/$name-install.log" >&2
    return 1
  }
}

# No system library may leak in from the build machine's own pkg-config.
export PKG_CONFIG_LIBDIR=/nonexistent PKG_CONFIG_PATH=

# --- qtbase --------------------------------------------------------------

if ! is_built qtbase "$qt_version"; then
  base_source=$("$here/scripts/debian-source.sh" "$sources" qt6-base "$qt_version")
  $force && rm -rf "$prefix"
  # Qt's own toolchain file (lib/cmake/Qt6/qt.toolchain.cmake) loads the
  # one Qt was configured with: a copy inside the cache keeps it working
  # when this checkout moves or goes. Copied only when it changed, as
  # ninja configures Qt again (minutes) whenever it is touched.
  mkdir -p "$prefix/share/vialtrex"
  cmp -s "$toolchain" "$prefix/share/vialtrex/mingw-w64-x86_64.cmake" ||
    cp "$toolchain" "$prefix/share/vialtrex/mingw-w64-x86_64.cmake"
  # Debian's host Qt keeps its tools under /usr/lib/qt6 and its CMake
  # packages under the multiarch folder.
  host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
  # Left out: tablet events, as Debian's source drops the Wintab headers
  # the Windows plugin needs for them; freetype and JPEG, as Windows draws
  # with its own fonts and the window shows no JPEG. No OpenGL is
  # INPUT_opengl=no (configure's -no-opengl); FEATURE_opengl=OFF alone left
  # "dynamic OpenGL" on, and the Windows plugin then failed to compile. Its
  # features are named too, as a build folder keeps them once cached.
  # Without Direct2D, Gui leaves out the DirectWrite 3 font database that
  # the Windows plugin would still ask for: DirectWrite 3 goes off with it
  # (fonts come through GDI, as in the classic Windows look).
  build_module qtbase "$base_source" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/share/vialtrex/mingw-w64-x86_64.cmake" \
    -DVIALTREX_MINGW_STATIC_RUNTIME=OFF \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF \
    -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_androiddeployqt=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF \
    -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_tabletevent=OFF
  wanted_of qtbase "$qt_version" >"$(stamp_of qtbase)"
  say "qtbase $qt_version instalado ($(elapsed))"
fi

# --- qtsvg ---------------------------------------------------------------

if ! is_built qtsvg "$svg_version"; then
  if ! svg_source=$("$here/scripts/debian-source.sh" "$sources" qt6-svg "$svg_version"); then
    # Not fatal: Core, Gui and Widgets are there, and the next run tries
    # the download again.
    echo "build-qt-mingw: AVISO: no se pudo obtener el código de qt6-svg $svg_version;" \
      "Qt queda sin el módulo SVG" >&2
    say "Qt $qt_version para Windows, sin SVG, instalado en $prefix ($(elapsed))"
    exit 0
  fi
  build_module qtsvg "$svg_source" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  wanted_of qtsvg "$svg_version" >"$(stamp_of qtsvg)"
fi

say "Qt $qt_version para Windows instalado en $prefix ($(elapsed))"
