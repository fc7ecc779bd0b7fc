#!/usr/bin/env bash
# Runs one fuzz target for a bounded time:
#   fuzz/run.sh BINARY NAME SECONDS
# NAME is route, waypoint, track, gpx, map or convert. The corpus grows in
# fuzz/corpus-work/NAME (not kept in git); seeds come from fuzz/corpus/NAME,
# fuzz/regressions/NAME and the test fixtures. A finding is saved under
# fuzz/findings/ and the run fails.
set -euo pipefail
binary=$1 name=$2 seconds=$3
here="$(cd "$(dirname "$0")" && pwd)"
work="$here/corpus-work/$name"
findings="$here/findings"
mkdir -p "$work" "$findings"
# Each input is converted in a scratch folder; memory is much faster there.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
seeds=()
for dir in "$here/corpus/$name" "$here/regressions/$name" "$here/../tests/data"; do
  if [[ -d "$dir" ]]; then seeds+=("$dir"); fi
done

# The fuzzer's own leak check stays on; a slow input counts as a hang.
"$binary" "$work" "${seeds[@]}" \
  -max_total_time="$seconds" -timeout=10 -max_len=16384 -rss_limit_mb=2048 \
  -dict="$here/vialtrex.dict" -artifact_prefix="$findings/$name-" \
  -print_final_stats=1 2>&1 | tail -n 40 || {
  echo "fuzz $name: falló; si hay un hallazgo en $findings, corríjalo y guárdelo en fuzz/regressions/$name/" >&2
  exit 1
}
