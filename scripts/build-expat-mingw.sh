#!/usr/bin/env bash
# Cross-builds expat for 64-bit Windows, a static library, from Debian 12's
# source of the very version the Linux build uses, into
# ${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/expat-mingw, where the toolchain
# file finds it. A second run with the cache present does nothing; --force
# builds again.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
prefix=$cache/expat-mingw
jobs=${JOBS:-2}
started=$SECONDS

"$here/scripts/install-deps.sh" --only cmake make dpkg-dev mingw-w64 \
  g++-mingw-w64-x86-64-posix libexpat1-dev

version=$(dpkg-query -W -f='${source:Version}' libexpat1-dev)
stamp=$prefix/.vialtrex-built
wanted="expat $version; $(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
if [[ ${1:-} != --force && -f $stamp && $(<"$stamp") == "$wanted" ]]; then
  built=$(cat "$prefix/.vialtrex-source-version" 2>/dev/null || echo "$version")
  note=
  [[ $built == "$version" ]] || note=", no la $version de Linux"
  echo "expat $built para Windows ya está en $prefix$note ($((SECONDS - started)) s)"
  exit 0
fi

# The very version first; if a mirror lacks it (security updates reach the
# source pools late), the newest of the same upstream release apt offers.
source_dir=
for candidate in "$version" $(apt-cache showsrc expat | sed -n 's/^Version: //p' | sort -rV); do
  [[ ${candidate%-*} == "${version%-*}" ]] || continue
  source_dir=$("$here/scripts/debian-source.sh" "$cache/src" expat "$candidate") && break
  source_dir=
done
[[ -n $source_dir ]] || { echo "build-expat-mingw: no hay fuentes de expat ${version%-*}" >&2; exit 1; }
if [[ $candidate != "$version" ]]; then
  echo "build-expat-mingw: las fuentes de expat $version no se encuentran; Windows usa expat $candidate" \
    "(Linux usa $version)" >&2
fi
# Debian's source holds expat's CMake project one folder down.
[[ -f $source_dir/CMakeLists.txt ]] || source_dir=$source_dir/expat
# Debian's security patches test "#if XML_DTD == 1", as its autotools
# build defines it; the CMake build defines it empty.
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$source_dir/expat_config.h.cmake"
work=$(mktemp -d "${TMPDIR:-/tmp}/expat-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
# The library alone: no xmlwf, examples, tests or manual page.
cmake -S "$source_dir" -B "$work" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON \
  >"$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
nice -n 19 cmake --build "$work" -j "$jobs" >"$work/build.log" ||
  { tail -50 "$work/build.log" >&2; exit 1; }
cmake --install "$work" >/dev/null
printf '%s\n' "$wanted" >"$stamp"
printf '%s\n' "$candidate" >"$prefix/.vialtrex-source-version"
echo "expat $candidate para Windows instalado en $prefix ($((SECONDS - started)) s)"
