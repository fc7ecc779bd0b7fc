#!/usr/bin/env bash
# Times vialtrex-convert on the benchmark corpus, side by side with GPSBabel
# doing its own conversion of the same input and with `cp` of the same
# input, and prints the medians, their ratios, the peak memory and the
# targets. `make bench` runs it after building BUILD_DIR in Release mode.
#
#   bench/run_bench.sh BUILD_DIR
#
# Every timed run does the same work: the output folders are emptied before
# each run, since the converter keeps an existing copy of the source.
set -euo pipefail

build=$(realpath "${1:-build-bench}")
convert=$build/vialtrex-convert
corpus=$build/corpus
work=$build/bench-work
results=$build/bench-results
min_runs=${BENCH_MIN_RUNS:-5}

for tool in hyperfine gpsbabel /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "Falta $tool: scripts/install-deps.sh gpsbabel hyperfine time" >&2; exit 1; }
done

if [[ ! -f $corpus/.complete || $build/vialtrex-make-corpus -nt $corpus/.complete ]]; then
  echo "Generando el corpus en $corpus ..."
  rm -rf "$corpus"
  "$build/vialtrex-make-corpus" "$corpus"
  touch "$corpus/.complete"
fi
rm -rf "$work" "$results"
mkdir -p "$work" "$results"
cp -r "$corpus"/. "$work"/
mkdir -p "$work/out"

# Median and peak of one case. Arguments: name, the folder whose Ozi and
# Compe subfolders the converter writes, the input that cp copies, the
# converter's arguments, the GPSBabel command (empty: none).
declare -A median peak size
measure() {
  local name=$1 folder=$2 input=$3 args=$4 babel=$5
  # Each run starts from a clean disk, so that the converter's flush pays
  # for its own outputs only.
  local clear="sh -c 'rm -rf $folder/Ozi $folder/Compe $folder/Gpx; sync'"
  local commands=(--prepare "$clear" "$convert $args")
  if [[ -n $babel ]]; then commands+=(--prepare "rm -f $work/out/gpsbabel.out" "$babel"); fi
  commands+=(--prepare "rm -f $work/out/copia" "cp $input $work/out/copia")
  echo
  echo "== $name"
  hyperfine -N --style basic --min-runs "$min_runs" --warmup 1 \
    --export-csv "$results/$name.csv" "${commands[@]}" | grep -E 'Benchmark|Time' || true

  local labels=(vialtrex)
  [[ -n $babel ]] && labels+=(gpsbabel)
  labels+=(cp)
  # The median counted from the end of the row: a command may hold commas
  # (GPSBabel's "ozi,pack=1"), which the CSV keeps inside quotes.
  local i=0
  while read -r med; do
    median[$name.${labels[$i]}]=$med
    i=$((i + 1))
  done < <(tail -n +2 "$results/$name.csv" | awk -F, '{ print $(NF - 4) }')

  rm -rf "$folder/Ozi" "$folder/Compe" "$folder/Gpx"
  /usr/bin/time -f '%M' -o "$results/$name.peak" $convert $args >/dev/null 2>&1 || true
  peak[$name]=$(tail -1 "$results/$name.peak")
  size[$name]=$(stat -c %s "$input")
}

cd "$work"
measure wpt200k wpt200k wpt200k/puntos.wpt wpt200k/puntos.wpt \
  "gpsbabel -i ozi -f wpt200k/puntos.wpt -o ozi -F out/gpsbabel.out"
measure rte200x500 rte200x500 rte200x500/rutas.rte rte200x500/rutas.rte \
  "gpsbabel -r -i ozi -f rte200x500/rutas.rte -o ozi -F out/gpsbabel.out"
measure rte10000x1 rte10000x1 rte10000x1/rutas.rte rte10000x1/rutas.rte \
  "gpsbabel -r -i ozi -f rte10000x1/rutas.rte -o ozi -F out/gpsbabel.out"
# GPSBabel here reads no CompeGPS files: it converts the same route from
# an OziExplorer route file.
measure compe100k compe100k compe100k/ruta.rte compe100k/ruta.rte \
  "gpsbabel -r -i ozi -f compe100k-ozi/ruta.rte -o ozi -F out/gpsbabel.out"
measure lote_unico lote_unico lote_unico/lote.wpt lote_unico/lote.wpt ""
# Tracks: GPSBabel converts the same OziExplorer track to an OziExplorer
# track (all segments in one file, as Vialtrex writes them); Vialtrex
# writes a CompeGPS one.
measure plt1m plt1m plt1m/track.plt plt1m/track.plt \
  "gpsbabel -t -i ozi -f plt1m/track.plt -o ozi,pack=1 -F out/gpsbabel.out"
measure plt100k plt100k plt100k/track.plt plt100k/track.plt \
  "gpsbabel -t -i ozi -f plt100k/track.plt -o ozi,pack=1 -F out/gpsbabel.out"
# The same million points as a GPX track: GPSBabel writes the OziExplorer
# track; Vialtrex writes it and the CompeGPS one, and copies the source
# into Gpx.
measure gpx1m gpx1m gpx1m/track.gpx gpx1m/track.gpx \
  "gpsbabel -t -i gpx -f gpx1m/track.gpx -o ozi,pack=1 -F out/gpsbabel.out"
# The batch next to one file holding the same points; cp copies that file.
measure lote lote lote_unico/lote.wpt "--all lote/lote_001.wpt" ""
size[lote]=$(cat lote/*.wpt | wc -c)

# The file work alone, done the cheapest way, next to the conversions in
# one run: for the 200 000-point file, the copy in the kernel, one streamed
# read and the converted file's bytes written (vialtrex-io-floor); for the
# 10 000 routes, as many files of the same mean size created, written and
# closed (vialtrex-create-floor). Each floor runs twice: with the flush the
# converter makes of its outputs (one syncfs, then the folders), which is
# the floor the targets use, and without it.
wpt_output=$(stat -c %s wpt200k/Compe/puntos.wpt)
rte_files=$(find rte10000x1/Ozi rte10000x1/Compe -type f | wc -l)
rte_bytes=$(find rte10000x1/Ozi rte10000x1/Compe -type f -exec cat {} + | wc -c)
wpt_clear="sh -c 'rm -rf wpt200k/Ozi wpt200k/Compe out/suelo; mkdir -p out/suelo; sync'"
rte_clear="sh -c 'rm -rf rte10000x1/Ozi rte10000x1/Compe out/suelo; mkdir -p out/suelo; sync'"
io_floor="$build/vialtrex-io-floor wpt200k/puntos.wpt out/suelo/copia out/suelo/salida $wpt_output"
create_floor="$build/vialtrex-create-floor out/suelo/rutas $rte_files $rte_bytes"
echo
echo "== suelos de E/S (wpt200k; rte10000x1: $rte_files ficheros, $rte_bytes bytes)"
hyperfine -N --style basic --min-runs "$min_runs" --warmup 1 --export-csv "$results/floor.csv" \
  --prepare "$wpt_clear" "$convert wpt200k/puntos.wpt" \
  --prepare "$wpt_clear" "$io_floor --durable" \
  --prepare "$wpt_clear" "$io_floor" \
  --prepare "$rte_clear" "$convert rte10000x1/rutas.rte" \
  --prepare "$rte_clear" "$create_floor --durable" \
  --prepare "$rte_clear" "$create_floor" | grep -E 'Benchmark|Time' || true
mapfile -t floor < <(tail -n +2 "$results/floor.csv" | awk -F, '{ print $(NF - 4) }')

# The million-point GPX track: the conversion next to expat alone reading
# the same file as the converter reads it and parsing it, with no handler,
# on one core, in one run.
gpx_clear="rm -rf gpx1m/Ozi gpx1m/Compe gpx1m/Gpx"
echo
echo "== suelo de expat (gpx1m)"
hyperfine -N --style basic --min-runs "$min_runs" --warmup 1 --export-csv "$results/gpx-floor.csv" \
  --prepare "$gpx_clear" "$convert gpx1m/track.gpx" \
  --prepare "$gpx_clear" "$build/vialtrex-expat-floor gpx1m/track.gpx" | grep -E 'Benchmark|Time' || true
mapfile -t gpx_floor < <(tail -n +2 "$results/gpx-floor.csv" | cut -d, -f4)

# The window: from the end of the 200 000-point conversion to the first
# paint of both tables, offscreen; the median of three runs.
window=""
track_map=""
track_fps=""
if [[ -x $build/vialtrex-window-bench ]]; then
  echo
  echo "== ventana"
  for _ in 1 2 3; do
    rm -rf wpt200k/Ozi wpt200k/Compe
    "$build/vialtrex-window-bench" wpt200k/puntos.wpt 2>/dev/null || true
  done | tee "$results/window.txt"
  window=$(sed -n 's/.*dibujo de las tablas \([0-9.]*\) ms.*/\1/p' "$results/window.txt" | sort -n | sed -n 2p)
  # The million-point track: its tables, its map and figures, and the
  # map's frames per second while panned and zoomed.
  echo
  echo "== ventana: track de 1 000 000 puntos"
  for _ in 1 2 3; do
    rm -rf plt1m/Ozi plt1m/Compe
    "$build/vialtrex-window-bench" plt1m/track.plt 2>/dev/null || true
  done | tee "$results/window-track.txt"
  # Medians of the three: the map's paint after the conversion's end, and
  # its frames per second.
  track_map=$(sed -n 's/.* al del mapa \([0-9.]*\) ms.*/\1/p' "$results/window-track.txt" | sort -n | sed -n 2p)
  track_fps=$(sed -n 's/.*mapa \([0-9.]*\) imágenes por segundo.*/\1/p' "$results/window-track.txt" | sort -n | sed -n 2p)
fi

# Durable outputs: the same conversions with the flushes and without, each
# run from a clean disk; each output is flushed on its own, eight at a time,
# then each folder once.
echo
echo "== coste de dejar las salidas en el disco (fdatasync de cada salida, fsync de las carpetas)"
"$build/vialtrex-durability-bench" "$min_runs" wpt200k=wpt200k/puntos.wpt \
  rte10000x1=rte10000x1/rutas.rte compe100k=compe100k/ruta.rte lote=--all,lote/lote_001.wpt \
  gpx1m=gpx1m/track.gpx |
  tee "$results/durability.txt"

# A small conversion right after another program wrote 300 MB to the same
# disk, not yet flushed: the converter flushes its own files only, so it
# must not wait for those. The median of the runs.
echo
echo "== conversión de un fichero pequeño con 300 MB de otro programa sin volcar"
mkdir -p ajeno
cp lote/lote_001.wpt ajeno/
pending=()
for _ in $(seq "$min_runs"); do
  rm -rf ajeno/Ozi ajeno/Compe out/ajeno.bin
  sync
  dd if=/dev/zero of=out/ajeno.bin bs=1M count=300 status=none
  start=$(date +%s.%N)
  "$convert" ajeno/lote_001.wpt >/dev/null
  end=$(date +%s.%N)
  pending+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
done
rm -f out/ajeno.bin
sync
pending_median=$(printf '%s\n' "${pending[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "mediana: $(awk -v s="$pending_median" 'BEGIN { printf "%.1f", s * 1000 }') ms" | tee "$results/pending.txt"

ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
limit() { awk -v b="$1" 'BEGIN { printf "%.1f", (3 * b) / 1048576 + 30 }'; }

echo
echo "Medianas (ms), cocientes y memoria máxima (MB); límite de memoria = 3 x entrada + 30 MB"
printf '%-12s %9s %10s %10s %8s %11s %10s %8s %8s\n' \
  caso "entrada" vialtrex gpsbabel cp "gpsbabel/v" "v/cp" memoria "límite"
for name in wpt200k rte200x500 rte10000x1 compe100k lote_unico lote plt1m plt100k gpx1m; do
  v=${median[$name.vialtrex]}
  g=${median[$name.gpsbabel]:-}
  c=${median[$name.cp]}
  printf '%-12s %9s %10s %10s %8s %11s %10s %8s %8s\n' "$name" \
    "$(mb $((size[$name] / 1024)))" "$(ms "$v")" "${g:+$(ms "$g")}" "$(ms "$c")" \
    "${g:+$(ratio "$g" "$v")}" "$(ratio "$v" "$c")" "$(mb "${peak[$name]}")" "$(limit "${size[$name]}")"
done

# The route files' points: 200 x 500 and 10 000 x 1.
per_point() { awk -v s="$1" -v n="$2" 'BEGIN { printf "%.2f", s * 1e6 / n }'; }
echo
echo "Rutas: $(per_point "${median[rte200x500.vialtrex]}" 100000) µs por punto (200 x 500)," \
  "$(per_point "${median[rte10000x1.vialtrex]}" 10000) µs por punto (10 000 x 1)"
echo "Tracks: $(per_point "${median[plt1m.vialtrex]}" 1000000) µs por punto (1 000 000)," \
  "$(per_point "${median[plt100k.vialtrex]}" 100000) µs por punto (100 000)," \
  "$(per_point "${median[gpx1m.vialtrex]}" 1000000) µs por punto GPX (1 000 000)"
echo "Lote de 500 ficheros / un fichero con los mismos puntos:" \
  "$(ratio "${median[lote.vialtrex]}" "${median[lote_unico.vialtrex]}")"
echo "wpt200k junto a su suelo (copia en el núcleo, lectura, $(mb $((wpt_output / 1024))) MB escritos):" \
  "conversión $(ms "${floor[0]}") ms; suelo volcando $(ms "${floor[1]}") ms" \
  "($(ratio "${floor[0]}" "${floor[1]}") x), sin volcar $(ms "${floor[2]}") ms ($(ratio "${floor[0]}" "${floor[2]}") x)"
echo "rte10000x1 junto a su suelo (crear, escribir y cerrar $rte_files ficheros):" \
  "conversión $(ms "${floor[3]}") ms; suelo volcando $(ms "${floor[4]}") ms" \
  "($(ratio "${floor[3]}" "${floor[4]}") x), sin volcar $(ms "${floor[5]}") ms ($(ratio "${floor[3]}" "${floor[5]}") x)"
echo "Suelo de expat en gpx1m (leer y analizar, sin manejadores, un núcleo):" \
  "$(ms "${gpx_floor[1]}") ms = GPSBabel / $(ratio "${median[gpx1m.gpsbabel]}" "${gpx_floor[1]}");" \
  "conversión $(ms "${gpx_floor[0]}") ms"
if [[ -n $window ]]; then
  echo "Ventana: tablas de 200 000 puntos dibujadas $window ms después del final de la conversión"
fi

echo
echo "Objetivos:"
check() { if awk "BEGIN { exit !($2) }"; then echo "  cumple:    $1"; else echo "  NO cumple: $1"; fi; }
check "200 000 puntos: a lo sumo 2 veces su suelo volcando ($(ratio "${floor[0]}" "${floor[1]}") veces)" \
  "${floor[0]} <= 2 * ${floor[1]}"
check "200 000 puntos: a lo sumo 1,5 veces su suelo volcando ($(ratio "${floor[0]}" "${floor[1]}") veces)" \
  "${floor[0]} <= 1.5 * ${floor[1]}"
check "200 000 puntos: al menos 100 veces más rápido que GPSBabel ($(ratio "${median[wpt200k.gpsbabel]}" "${median[wpt200k.vialtrex]}") veces)" \
  "${median[wpt200k.gpsbabel]} / ${median[wpt200k.vialtrex]} >= 100"
check "10 000 rutas de un punto: a lo sumo 1,2 veces su suelo volcando ($(ratio "${floor[3]}" "${floor[4]}") veces)" \
  "${floor[3]} <= 1.2 * ${floor[4]}"
check "10 000 rutas de un punto: al menos 5 veces más rápido que GPSBabel ($(ratio "${median[rte10000x1.gpsbabel]}" "${median[rte10000x1.vialtrex]}") veces)" \
  "${median[rte10000x1.gpsbabel]} / ${median[rte10000x1.vialtrex]} >= 5"
check "track de 1 000 000 puntos no más lento por punto que el de 100 000 (x 1,2)" \
  "${median[plt1m.vialtrex]} / 1000000 <= 1.2 * ${median[plt100k.vialtrex]} / 100000"
check "GPX de 1 000 000 puntos al menos 10 veces más rápido que GPSBabel ($(ratio "${median[gpx1m.gpsbabel]}" "${median[gpx1m.vialtrex]}") veces)" \
  "${median[gpx1m.gpsbabel]} / ${median[gpx1m.vialtrex]} >= 10"
for name in wpt200k rte200x500 rte10000x1 compe100k lote_unico lote plt1m plt100k gpx1m; do
  check "$name: memoria máxima <= 3 x entrada + 30 MB" \
    "${peak[$name]} * 1024 <= 3 * ${size[$name]} + 30 * 1048576"
done
check "lote de 500 ficheros no más lento que un fichero con los mismos puntos ($(ratio "${median[lote.vialtrex]}" "${median[lote_unico.vialtrex]}") veces)" \
  "${median[lote.vialtrex]} <= ${median[lote_unico.vialtrex]}"
check "un fichero pequeño con 300 MB de otro programa sin volcar: menos de 0,5 s ($(ms "$pending_median") ms)" \
  "$pending_median < 0.5"
if [[ -n $window ]]; then
  check "la ventana muestra las tablas de 200 000 puntos antes de 100 ms ($window ms)" "$window <= 100"
  if [[ -n $track_map && -n $track_fps ]]; then
    check "el mapa del track de 1 000 000 puntos se dibuja antes de 200 ms ($track_map ms)" \
      "$track_map <= 200"
    check "el mapa del track de 1 000 000 puntos se mueve a 30 imágenes por segundo o más ($track_fps)" \
      "$track_fps >= 30"
  fi
else
  echo "  sin medir: la ventana (compile con la ventana para medirla)"
fi
