#!/usr/bin/env bash
# A private wine prefix for the Windows builds' tests, with a wineserver
# kept running so each test program starts in a fraction of a second.
# Works as root and with no display (CI).
#
#   source scripts/wine-env.sh          exports WINEPREFIX and the rest here
#   eval "$(scripts/wine-env.sh)"       the same from another shell
#   scripts/wine-env.sh CMD [ARG...]    runs CMD in that environment
#   scripts/wine-env.sh --stop          stops every wine process of that prefix
#
# The prefix is ${VIALTREX_WINEPREFIX:-${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/wine64};
# point VIALTREX_WINEPREFIX at an empty folder for a fresh one.

vialtrex_wine_env() {
  local cache=${VIALTREX_CACHE:-$HOME/.cache/vialtrex}
  export WINEPREFIX=${VIALTREX_WINEPREFIX:-$cache/wine64}
  export WINEARCH=win64
  # Quiet (tests compare the console), no Mono or Gecko download offers,
  # no menu entries or file associations written into the user's desktop.
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # wine turns Unix file names and arguments into Windows text through the
  # locale's character set; without a UTF-8 one (a minimal Debian, a CI
  # container) names beyond ASCII are lost. C.UTF-8 is in every Debian,
  # with or without the locales package.
  export LC_ALL=C.UTF-8

  if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "wine-env: falta wine (scripts/install-deps.sh --only wine wine64)" >&2
    return 1
  fi
  mkdir -p "$WINEPREFIX" || return 1
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    local started=$SECONDS
    wine wineboot --init </dev/null >"$WINEPREFIX.wineboot.log" 2>&1 || {
      echo "wine-env: wineboot no pudo preparar $WINEPREFIX:" >&2
      tail -n 20 "$WINEPREFIX.wineboot.log" >&2
      return 1
    }
    rm -f "$WINEPREFIX.wineboot.log"
    # wineboot returns before its server has written the registry out.
    wineserver -w
    echo "wine-env: prefijo nuevo en $WINEPREFIX ($((SECONDS - started)) s)" >&2
  fi
  # -p: the server outlives its last client, so the next test program does
  # not wait for a new one to start and load the registry. It detaches by
  # itself, and leaves at once (status 2) if one already serves this prefix.
  # Nothing of the caller's stays open in it: a pipe reading this script's
  # output (`make test 2>&1 | tee log`) closes when the script ends.
  local status=0
  wineserver -p </dev/null >/dev/null 2>&1 || status=$?
  if ((status == 0)); then
    # The first program on a new server starts wine's own services, which
    # stay and keep that program's stdout and stderr open: a test runner
    # reading them (CTest, gtest_discover_tests) would wait for its timeout.
    # Start them here, on /dev/null.
    wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
  elif ((status != 2)); then
    echo "wine-env: wineserver no arrancó ($status)" >&2
    return 1
  fi
  # Wine hides dotfiles as a Unix desktop would; Windows shows them, and
  # the tests expect what Windows does.
  if ! grep -q '"ShowDotFiles"="Y"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f </dev/null >/dev/null 2>&1 || true
  fi
}

if [[ ${BASH_SOURCE[0]} != "$0" ]]; then
  vialtrex_wine_env
  return
fi

set -euo pipefail
if [[ ${1:-} == --stop ]]; then
  export WINEPREFIX=${VIALTREX_WINEPREFIX:-${VIALTREX_CACHE:-$HOME/.cache/vialtrex}/wine64}
  # -k ends the server and with it every wine process of the prefix; -w
  # waits until they are gone.
  if [[ -d $WINEPREFIX ]] && command -v wineserver >/dev/null; then
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
  exit 0
fi
vialtrex_wine_env
if (($# > 0)); then
  exec "$@"
fi
for name in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES; do
  printf 'export %s=%q\n' "$name" "${!name}"
done
