#!/usr/bin/env bash
# `make test-windows-window`: the Windows zip of the window, tried as a user
# would, under wine in Xvfb. Not part of `make test`: building Qt for
# Windows the first time takes hours.
#   scripts/test-windows-window.sh BUILD_FOLDER LINUX_VIALTREX_CONVERT [SCREENSHOT]
# Builds dist/vialtrex-<version>-win64.zip, unpacks it in a temporary
# folder, and on a wine prefix of its own, created for the run:
#   - starts vialtrex.exe and waits for its window, titled "... Vialtrex ...";
#   - opens a route file through the window's "Ruta" and its file dialog,
#     and compares the files written with the expected ones;
#   - saves a picture of the window (SCREENSHOT, by default
#     BUILD_FOLDER/screenshot-windows.png);
#   - converts every fixture with the zip's vialtrex-convert.exe and
#     compares the bytes with the Linux build's;
#   - runs the file-name tests of the window's code against the zip's Qt;
# then stops wine. Says how long each step took.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ ${1:-} == --in-display ]]; then
  # The part that needs the X server, run by xvfb-run below.
  shift
  unpacked=$1 shot=$2 linux_convert=$3 test_exe=$4
  work=$(dirname "$unpacked")
  step_start=$SECONDS
  step() {
    printf '  %-44s %4d s\n' "$1" $((SECONDS - step_start))
    step_start=$SECONDS
  }
  # Waits up to $1 tenths of a second for the command that follows to succeed.
  wait_for() {
    local tenths=$1
    shift
    for ((; tenths > 0; tenths--)); do
      "$@" && return 0
      sleep 0.1
    done
    return 1
  }
  # The one visible top-level window whose title matches; the hidden help
  # window and Qt's own helper windows are never mapped.
  visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
  # shellcheck disable=SC2317  # called through wait_for
  shows() { [[ -n $(visible_window "$1") ]]; }

  # shellcheck source=scripts/wine-env.sh
  source "$here/scripts/wine-env.sh"
  # The fonts every Windows has (MS Sans Serif, the window's, Tahoma, and
  # Marlett for the title bars' buttons), from fonts-wine: this wine finds
  # them only in the prefix's own Fonts folder. Without them Qt's line
  # edits draw no text at all. Read when the server starts.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -k
  wineserver -p </dev/null >/dev/null 2>&1
  # Qt 6 is for Windows 10 and later. Wine draws the windows' frames and
  # title bars itself, as Windows would, since Xvfb has no window manager.
  wine winecfg -v win10 </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >/dev/null 2>&1
  step "prefijo de wine nuevo"

  wine "$unpacked/vialtrex.exe" </dev/null >"$work/vialtrex.log" 2>&1 &
  disown
  if ! wait_for 600 shows Vialtrex; then
    echo "vialtrex.exe no mostró su ventana en 60 s; salida de wine:" >&2
    cat "$work/vialtrex.log" >&2
    exit 1
  fi
  window=$(visible_window Vialtrex)
  step "ventana «$(xdotool getwindowname "$window")»"

  # A route file opened as a user would: Alt+R, its name typed into the
  # file dialog, Enter. The name is ASCII: xdotool types other letters by
  # remapping a key for each, which wine does not always see in time.
  # Names beyond ASCII are for host_path_test and the command line below.
  # On drive C:, as a user's would be.
  expected=$here/tests/data/ozi_route_crlf/expected
  folder="$WINEPREFIX/drive_c/Rutas/Salidas de marzo"
  mkdir -p "$folder"
  cp "$here/tests/data/ozi_route_crlf/input/Ruta1.rte" "$folder/"
  # A window just mapped, and the dialog below, take keys only once they
  # have drawn themselves.
  sleep 1
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+r
  if ! wait_for 300 shows '^Abrir$'; then
    echo "«Ruta» no abrió el diálogo «Abrir» en 30 s" >&2
    exit 1
  fi
  dialog=$(visible_window '^Abrir$')
  sleep 1
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 'C:\Rutas\Salidas de marzo\Ruta1.rte'
  sleep 0.5
  xdotool key Return
  # shellcheck disable=SC2317  # called through wait_for
  converted() { [[ -f $folder/Compe/Ruta1_R2.rte ]] && ! shows '^Abrir$'; }
  if ! wait_for 300 converted; then
    echo "la ventana no convirtió $folder/Ruta1.rte en 30 s (véase ${shot%.png}-fallo.png)" >&2
    import -window root "${shot%.png}-fallo.png"
    ls -R "$folder" >&2
    exit 1
  fi
  # The outputs are renamed into place whole; the last one may still be
  # on its way.
  sleep 1
  diff -r "$expected/Ozi" "$folder/Ozi"
  diff -r "$expected/Compe" "$folder/Compe"
  step "Ruta1.rte abierto desde la ventana"

  # The tables and the status line drawn.
  sleep 1
  import -window "$window" "$shot"
  step "captura"

  "$here/tests/windows/same_output_as_linux.sh" "$linux_convert" \
    "$unpacked/vialtrex-convert.exe" "$here/tests/data"
  step "vialtrex-convert.exe del zip"

  # Beside the zip's DLLs, which it loads.
  cp "$test_exe" "$unpacked/"
  if ! wine "$unpacked/$(basename "$test_exe")" </dev/null >"$work/host_path_test.log" 2>&1; then
    cat "$work/host_path_test.log" >&2
    exit 1
  fi
  step "nombres de fichero con el Qt del zip"

  wineserver -k
  step "wine parado"
  exit 0
fi

build=$1
linux_convert=$(realpath "$2")
shot=$(realpath -m "${3:-$build/screenshot-windows.png}")
started=$SECONDS

"$here/scripts/install-deps.sh" --only wine wine64 fonts-wine xvfb xauth xdotool imagemagick
zip=$(VIALTREX_WINDOW_TESTS=ON "$here/scripts/package-windows-window.sh" "$build" | tail -n 1)
cmake --build "$build" -j "${JOBS:-2}" --target host_path_test
echo "Paquete y pruebas compilados: $zip ($((SECONDS - started)) s)"

work=$(mktemp -d "${TMPDIR:-/tmp}/vialtrex-window.XXXXXX")
cleanup() {
  # The prefix's server, if the run stopped before stopping it.
  WINEPREFIX=$work/wine64 wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
(cd "$work" && cmake -E tar xf "$here/$zip")
unpacked=$work/$(basename "$zip" .zip)
[[ -f $unpacked/vialtrex.exe ]] || {
  echo "el zip no trae vialtrex.exe" >&2
  exit 1
}
mkdir -p "$(dirname "$shot")"

# A fresh prefix: what a user's Windows has, and nothing left by a build.
VIALTREX_WINEPREFIX=$work/wine64 xvfb-run -a -s "-screen 0 1024x768x24" \
  "${BASH_SOURCE[0]}" --in-display "$unpacked" "$shot" "$linux_convert" \
  "$build/tests/ui/host_path_test.exe"
echo "La ventana de Windows funciona bajo wine ($((SECONDS - started)) s en total)"
