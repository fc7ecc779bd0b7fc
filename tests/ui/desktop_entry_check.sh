#!/bin/sh
# The desktop entry passes desktop-file-validate, hands the files it is
# given to the program (%F), and every type it offers itself for is GPX's
# or one the program's MIME package defines with the globs of its files.
set -eu
validate=$1
update_mime=$2
source=$3
entry=$source/ui/vialtrex.desktop
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$validate" "$entry"
grep -qx 'Exec=vialtrex %F' "$entry" || { echo "Exec does not take %F"; exit 1; }

mkdir -p "$scratch/mime/packages"
cp "$source/packaging/vialtrex-mime.xml" "$scratch/mime/packages/vialtrex.xml"
"$update_mime" "$scratch/mime"
types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')
for type in $types; do
  # Types of shared-mime-info itself, not of ours.
  case $type in application/gpx+xml | application/vnd.google-earth.*) continue ;; esac
  grep -q ":$type:" "$scratch/mime/globs2" || { echo "$type has no globs"; exit 1; }
done
for glob in '*.rte' '*.wpt' '*.plt' '*.trk'; do
  grep -F ':application/x-vialtrex-' "$scratch/mime/globs2" | grep -qF ":$glob" ||
    { echo "no type of ours for $glob"; exit 1; }
done
echo "desktop entry and MIME types: ok"
