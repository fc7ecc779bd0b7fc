#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages that are missing of those
# the build needs; with --test, also those the tests need (the peer programs,
# clang for the fuzzing and the second Release build, Xvfb for the window in
# an X server, the package checkers).
#   scripts/install-deps.sh [PKG...]         the build's packages and PKG...
#   scripts/install-deps.sh --test [PKG...]  the build's, the tests' and PKG...
#   scripts/install-deps.sh --only PKG...    PKG... alone
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6 qt6-svg-dev qt6-image-formats-plugins
  qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libgmock-dev
  libgeographiclib-dev libexpat1-dev libzip-dev
)
test_packages=(
  clang-14 libclang-rt-14-dev
  gpsbabel geographiclib-tools libxml2-utils gdal-bin
  xvfb xauth
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info
)
case ${1:-} in
  --only)
    shift
    packages=()
    ;;
  --test)
    shift
    packages+=("${test_packages[@]}")
    ;;
esac
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
((${#missing[@]} == 0)) && exit 0

# As a user, apt-get goes through sudo where there is one (it asks for the
# password itself); elsewhere only root can install, so the exact line is
# given, in English as the README and in Spanish as the program.
apt=(apt-get)
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    line="su -c 'apt-get install --no-install-recommends ${missing[*]}'"
    {
      echo "Missing packages: install them as root, then run this again:"
      echo "  $line"
      echo "Faltan paquetes: instálelos como root y vuelva a empezar:"
      echo "  $line"
    } >&2
    exit 1
  fi
  apt=(sudo env DEBIAN_FRONTEND=noninteractive apt-get)
fi
echo "Instalando: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt on the same machine holds its locks for minutes at a time:
# wait for it rather than fail.
apt_wait=(-o DPkg::Lock::Timeout=900)
for attempt in 1 2 3 4 5 6; do
  "${apt[@]}" "${apt_wait[@]}" update -qq && break
  ((attempt == 6)) && exit 1
  echo "apt-get update falló; nuevo intento en 30 s" >&2
  sleep 30
done
"${apt[@]}" "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
