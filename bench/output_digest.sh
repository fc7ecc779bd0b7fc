#!/usr/bin/env bash
# Converts every input of the corpus (and any extra files given) with one
# build of vialtrex-convert in a scratch copy, and prints a digest of every
# output file. Two builds that print the same digest wrote the same bytes.
#
#   bench/output_digest.sh CONVERTER CORPUS SCRATCH [EXTRA_INPUT...]
set -euo pipefail

converter=$(realpath "$1")
corpus=$(realpath "$2")
scratch=$3
shift 3

rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$corpus"/. "$scratch"/
cd "$scratch"

run() { "$converter" "$@" >/dev/null 2>&1 || true; }
# The GPX writer: copies of some inputs converted again with --gpx.
mkdir -p con-gpx
cp -r rte200x500 compe100k plt100k con-gpx/
run wpt200k/puntos.wpt
run rte200x500/rutas.rte
run rte10000x1/rutas.rte
run compe100k/ruta.rte
run --all lote/lote_001.wpt
run lote_unico/lote.wpt
run plt1m/track.plt
run plt100k/track.plt
run gpx1m/track.gpx
run --gpx con-gpx/rte200x500/rutas.rte
run --gpx con-gpx/compe100k/ruta.rte
run --gpx con-gpx/plt100k/track.plt

# Odd inputs: a file alone in its folder, opened as route and as waypoint
# file, or as GPX when its name ends in .gpx; a folder as two batches, of
# its .rte and of its .wpt files.
index=0
for extra in "$@"; do
  index=$((index + 1))
  if [[ -d $extra ]]; then
    mkdir -p "extra/$index"
    cp -r "$extra"/. "extra/$index"/
    run --all "extra/$index/any.rte"
    run --all "extra/$index/any.wpt"
  elif [[ $extra == *.gpx ]]; then
    mkdir -p "extra/$index-gpx"
    cp "$extra" "extra/$index-gpx/f.gpx"
    run "extra/$index-gpx/f.gpx"
  else
    mkdir -p "extra/$index-rte" "extra/$index-wpt"
    cp "$extra" "extra/$index-rte/f.rte"
    cp "$extra" "extra/$index-wpt/f.wpt"
    run "extra/$index-rte/f.rte"
    run "extra/$index-wpt/f.wpt"
  fi
done

find . \( -path '*/Ozi/*' -o -path '*/Compe/*' -o -path '*/Gpx/*' \) -type f -print0 | LC_ALL=C sort -z |
  xargs -0 sha256sum
