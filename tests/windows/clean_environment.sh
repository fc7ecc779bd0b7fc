#!/usr/bin/env bash
# The Windows stage as a minimal system runs it: the test programs that use
# file names beyond ASCII, started from an empty environment (no locale at
# all) with their output read through a pipe. Fails unless they pass, the
# pipe closes once the stage has stopped wine, and no wine process of the
# prefix is left behind.
#   clean_environment.sh BUILD_FOLDER
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath "$1")
prefix=${VIALTREX_WINEPREFIX:-${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/wine64}
core_tests=$(find "$build" -name core_tests.exe -print -quit)
hardening_tests=$(find "$build" -name hardening_tests.exe -print -quit)
[[ -n $core_tests && -n $hardening_tests ]] || {
  echo "clean_environment: no están core_tests.exe y hardening_tests.exe en $build" >&2
  exit 1
}

# The server the stage kept running has the stage's environment; this run
# starts its own.
"$here/scripts/wine-env.sh" --stop

stage() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$HOME" VIALTREX_WINEPREFIX="$prefix" \
    bash -c '
      here=$1 core_tests=$2 hardening_tests=$3
      source "$here/scripts/wine-env.sh" || exit 1
      status=0
      wine "$core_tests" --gtest_filter=CliWindows.NamesBeyondWindows1252Open </dev/null || status=1
      wine "$hardening_tests" --gtest_filter=HostileFiles.EveryByteAsARouteNumberOnWindows </dev/null ||
        status=1
      "$here/scripts/wine-env.sh" --stop
      exit $status' _ "$here" "$core_tests" "$hardening_tests"
}

log=$(mktemp "${TMPDIR:-/tmp}/vialtrex-clean-env.XXXXXX")
trap 'rm -f "$log"' EXIT
# A wine process that kept the pipe open would keep `cat` waiting.
set +e
{
  stage 2>&1
  echo "estado: $?"
} | timeout 600 cat >"$log"
pipe=("${PIPESTATUS[@]}")
set -e

failed=0
if ((pipe[1] == 124)); then
  echo "clean_environment: la tubería siguió abierta tras parar wine" >&2
  failed=1
fi
if ! grep -qx 'estado: 0' "$log"; then
  echo "clean_environment: las pruebas fallan sin locale:" >&2
  cat "$log" >&2
  failed=1
fi
left=()
for process in /proc/[0-9]*; do
  # Only wine's own programs: this script has the prefix in its environment too.
  command=$(tr '\0' ' ' 2>/dev/null <"$process/cmdline") || continue
  [[ $command == *wine* || $command == *.exe* ]] || continue
  if tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "WINEPREFIX=$prefix"; then
    left+=("${process#/proc/} $command")
  fi
done
if ((${#left[@]})); then
  echo "clean_environment: quedan procesos de wine:" >&2
  printf '  %s\n' "${left[@]}" >&2
  failed=1
fi
((failed == 0)) && echo "Sin locale y por una tubería: pasan, y wine queda parado"
exit $failed
