#!/usr/bin/env bash
# Runs a test program with a display: the desktop's when there is one, else a virtual X server
# (xvfb-run), else as it is (the window tests then skip themselves). The leak checker is told
# about the display libraries' own one-off allocations (lsan.supp).
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]] || ! command -v xvfb-run >/dev/null 2>&1; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$@"
