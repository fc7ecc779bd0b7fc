#!/usr/bin/env bash
# Fails, before anything is built, when the window would have nowhere to
# appear: Qt aborts without a display, after the whole build.
set -euo pipefail

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exit 0
fi
# A platform chosen on purpose (offscreen, vnc, eglfs...) needs no display.
if [[ -n ${QT_QPA_PLATFORM:-} && ${QT_QPA_PLATFORM%%:*} != xcb && ${QT_QPA_PLATFORM%%:*} != wayland ]]; then
  exit 0
fi
cat >&2 <<'TEXT'
make run: there is no display (DISPLAY and WAYLAND_DISPLAY are empty), so the
window cannot open. Run it from a desktop session, or in a virtual X server:
  xvfb-run -a make run
make run: no hay pantalla (DISPLAY y WAYLAND_DISPLAY están vacías) y la
ventana no puede abrirse. Ejecútelo en una sesión de escritorio, o en un
servidor X virtual:
  xvfb-run -a make run
TEXT
exit 1
