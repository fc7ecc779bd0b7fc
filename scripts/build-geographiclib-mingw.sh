#!/usr/bin/env bash
# Cross-builds GeographicLib for 64-bit Windows, as a static library, from
# Debian 12's source package of the version installed for Linux, with the
# project's MinGW-w64 toolchain, into
# ${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/geographiclib-mingw, where the
# toolchain file finds it. A second run with the cache present does nothing;
# --force builds again. Needs root the first time, for apt.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
prefix=$cache/geographiclib-mingw
jobs=${JOBS:-2}
started=$SECONDS

"$here/scripts/install-deps.sh" --only cmake make dpkg-dev mingw-w64 \
  g++-mingw-w64-x86-64-posix libgeographiclib-dev

version=$(dpkg-query -W -f='${Version}' libgeographiclib-dev)
stamp=$prefix/.vialtrex-built
wanted="geographiclib $version; $(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
if [[ ${1:-} != --force && -f $stamp && $(<"$stamp") == "$wanted" ]]; then
  echo "GeographicLib para Windows ya está en $prefix ($((SECONDS - started)) s)"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/geographiclib-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source package comes from Debian's deb-src lines, added (the same way
# scripts/build-qt-mingw.sh does) when apt has none.
if ! apt-get source --print-uris -qq "geographiclib=$version" >/dev/null 2>&1; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "build-geographiclib-mingw: apt no tiene fuentes (deb-src) de Debian 12; añádalas como root" >&2
    exit 1
  fi
  cat >/etc/apt/sources.list.d/vialtrex-deb-src.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
# As root, apt cannot hand the download to its unprivileged user.
(cd "$work" && apt-get source -qq -o APT::Sandbox::User=root "geographiclib=$version") >/dev/null
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'geographiclib-*')
# The library alone: its command-line tools, their tests and manual pages
# would double the time and are not linked.
sed -i -E -e '/^add_subdirectory \((tools|man|doc|tests)\)/d' \
  -e 's/^set \(TOOLS /set (TOOLS)\nset (UNBUILT_TOOLS /' "$source_dir/CMakeLists.txt"

rm -rf "$prefix"
cmake -S "$source_dir" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_DOCUMENTATION=OFF -DBUILD_MANPAGES=OFF \
  >"$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
nice -n 19 cmake --build "$work/build" -j "$jobs" >"$work/build.log" ||
  { tail -50 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
printf '%s\n' "$wanted" >"$stamp"
echo "GeographicLib para Windows instalado en $prefix ($((SECONDS - started)) s)"
