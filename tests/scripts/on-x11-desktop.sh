#!/usr/bin/env bash
# Runs a program on an X11 desktop of its own, as a user's: a virtual frame buffer of 1024×768 (the
# smallest screen the program is used on) with a window manager, which activates, focuses and
# stacks the program's windows as on a desktop (a message box is a window that takes the
# activation, and gives it back as it goes). The server picks a free display number itself, so that
# any number of these run side by side. The desktop ends with the program; the program's exit
# status is the script's.
# Usage: on-x11-desktop.sh PROGRAM [ARGUMENT…]
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/pelvaro-x11.XXXXXX")
server=""
manager=""
program=""
finish() {
  local pid
  for pid in $program $manager $server; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT
# Stopped (a test's time out), it still ends its desktop.
trap 'exit 143' TERM INT HUP

# Waits up to thirty seconds for the test to hold; fails naming what did not come, with its log.
await() {
  local what="$1" log="$2" test="$3" pid="$4" i
  for ((i = 0; i < 600; i++)); do
    eval "$test" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "on-x11-desktop: the $what ended before it was ready" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "on-x11-desktop: the $what was not ready in thirty seconds" >&2
  cat "$log" >&2
  return 1
}

# The server writes its display number and a line's end to the descriptor once it takes connections.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" >"$work/server.log" 2>&1 &
server=$!
await "X server" "$work/server.log" '[ "$(wc -l <"$work/display")" -ge 1 ]' "$server"
export DISPLAY=":$(head -n 1 "$work/display")"

# The window manager's own files stay in the folder of this run; it says it is managing the screen
# by running the startup command.
XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" XDG_DATA_HOME="$work" \
  openbox --sm-disable --startup "touch $work/managing" >"$work/manager.log" 2>&1 &
manager=$!
await "window manager" "$work/manager.log" '[ -e "$work/managing" ]' "$manager"

# Waited for in the background, so that a stop ends it with its desktop.
QT_QPA_PLATFORM=xcb "$@" &
program=$!
status=0
wait "$program" || status=$?
program=""
exit "$status"
