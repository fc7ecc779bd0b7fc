#!/usr/bin/env bash
# Checks the Debian package that `make package` left in BUILD_DIR as a user
# would meet it: unpacked into a scratch root, its files must be exactly the
# expected ones, its programs must carry no RUNPATH and convert a file from
# there, and lintian, desktop-file-validate and appstreamcli must find no
# error in it.
#   tests/package/check-package.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: check-package.sh BUILD_DIR}

shopt -s nullglob
debs=("$build"/vialtrex_*.deb)
if ((${#debs[@]} != 1)); then
  echo "expected one vialtrex_*.deb in $build, found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

echo "== $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends

# Dependencies found by dpkg-shlibdeps (the system, Qt, GeographicLib, expat,
# libzip)
# and those no linker sees (Qt's plugins and translations).
depends=$(dpkg-deb --field "$deb" Depends)
names=$(sed 's/([^)]*)//g; s/[ |]//g; s/,/\n/g' <<<"$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6widgets6 libgeographiclib23 libexpat1 libzip4 \
  libqt6svg6 qt6-image-formats-plugins qt6-qpa-plugins qt6-translations-l10n; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done

dpkg -x "$deb" "$root"
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./|/|' | LC_ALL=C sort) >"$scratch/files"
if ! diff -u "$here/files.txt" "$scratch/files"; then
  fail "the package's files differ from tests/package/files.txt"
fi

for program in "$root"/usr/bin/*; do
  if readelf -d "$program" | grep -Eq '\((RPATH|RUNPATH)\)'; then
    fail "$program carries a search path: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
  fi
done

# The unpacked command-line program converts a fixture as the built one does.
work=$scratch/work
mkdir -p "$work"
cp "$here/../data/ozi_waypoints/input/Puntos.wpt" "$work/"
if "$root/usr/bin/vialtrex-convert" "$work/Puntos.wpt" >/dev/null; then
  cmp "$work/Compe/Puntos.wpt" "$here/../data/ozi_waypoints/expected/Compe/Puntos.wpt" ||
    fail "the packaged vialtrex-convert wrote other bytes"
else
  fail "the packaged vialtrex-convert failed on Puntos.wpt"
fi

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/vialtrex.desktop" || fail "desktop-file-validate"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
# The metadata, the desktop entry and the icon as a software centre finds them.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

echo "== lintian"
# Errors fail the check; warnings are shown for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reported errors"

if ((failed)); then
  echo "package check FAILED" >&2
  exit 1
fi
echo "package check passed"
