#!/usr/bin/env bash
# Unpacks Debian 12's source package PACKAGE at VERSION into DEST, with
# `apt-get source`, and prints the folder it is in. Adds a deb-src entry for
# Debian 12 to apt first if it has none (as root). Does nothing but print
# the folder when it is already there.
#   scripts/debian-source.sh DEST PACKAGE VERSION
set -euo pipefail

dest=$1 package=$2 version=$3
# Debian's folder name: the upstream version, without epoch or revision.
upstream=${version#*:}
upstream=${upstream%-*}
dir=$dest/$package-$upstream
if [[ -f $dir/.vialtrex-unpacked ]]; then
  echo "$dir"
  exit 0
fi

has_deb_src() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    grep -Eq '^[[:space:]]*deb-src[[:space:]].*[[:space:]]bookworm[[:space:]].*\bmain\b' "$file" && return 0
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # A deb822 stanza with deb-src among its types, bookworm among its
    # suites and main among its components.
    awk 'BEGIN { RS = "" }
         /(^|\n)Types:[^\n]*deb-src/ && /(^|\n)Suites:[^\n]*bookworm([ \t\n]|$)/ &&
         /(^|\n)Components:[^\n]*main/ && !/(^|\n)Enabled:[ \t]*no/ { found = 1 }
         END { exit !found }' "$file" && return 0
  done
  return 1
}

if ! has_deb_src; then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "debian-source: apt no tiene fuentes (deb-src) de Debian 12; añádalas como root" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "debian-source: añadiendo las fuentes de Debian 12 (deb-src) a apt en" \
    "/etc/apt/sources.list.d/vialtrex-deb-src.sources (make distclean las quita)" >&2
  "${as_root[@]}" tee /etc/apt/sources.list.d/vialtrex-deb-src.sources >/dev/null <<'SOURCES'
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
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
fi

mkdir -p "$dest"
rm -rf "$dir"
# As root, apt cannot hand the download to its unprivileged user.
if ! (cd "$dest" && apt-get source -q -o APT::Sandbox::User=root "$package=$version") >&2; then
  echo "debian-source: apt-get source $package=$version falló" >&2
  exit 1
fi
touch "$dir/.vialtrex-unpacked"
echo "$dir"
