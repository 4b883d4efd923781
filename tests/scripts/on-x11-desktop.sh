#!/usr/bin/env bash
# Runs a program on an X11 desktop of its own, as a user's: a virtual frame buffer of 1024×768 (the
# smallest screen the program is used on) with a window manager, which activates, focuses and
# stacks the program's windows as on a desktop (a message box is a window that takes the
# activation, and gives it back as it goes). The server picks a free display number itself, so that
# any number of these run side by side. The program's exit status is the script's.
#
# The run's desktop, the program and everything they start end with the run, however it ends: the
# program's end, a stop (a test's time out), or a SIGKILL of the script or of its whole group. Each
# holds the run's lock (a file in the run's folder, the folder the program's temporary files are
# made in too): whether a process is of the run is answered by the lock. A keeper in a session of
# its own, no child of the script (a kill of the script's group or of its tree misses it), holds the
# read end of a pipe only the script writes to; when the pipe ends, the script is gone, and the
# keeper ends what still holds the lock and removes the folder. The keeper holds the script's own
# output until then, so that whoever reads it to its end has waited for all of the run to end.
# Usage: on-x11-desktop.sh PROGRAM [ARGUMENT…]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/run-folder.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelvaro-x11.XXXXXX")
work=$(realpath "$work")
# The keeper is started before the lock is taken, so that it never holds it.
exec {keeper}> >(exec setsid -f bash "$(dirname "${BASH_SOURCE[0]}")/run-folder.sh" --keeper "$work")
exec {lock}>"$work/lock"
flock "$lock"
mkdir "$work/tmp"

program=""
finish() {
  local status=$?
  trap - TERM INT HUP
  # The program first (it may still be writing its files), then the desktop.
  if [ -n "$program" ]; then
    kill -TERM "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  exec {lock}>&-
  end_run "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# Fails naming what did not come, with its log.
failed() {
  echo "on-x11-desktop: $1" >&2
  cat "$2" >&2 || true
  exit 1
}

# The server writes its display number and a line's end to its output once it takes connections;
# its output ends if it ends first.
exec {server}< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -dpi 96 -nolisten tcp \
                      2>"$work/server.log" {keeper}>&-)
display=""
read -r -t 30 -u "$server" display || true
[ -n "$display" ] || failed "the X server ended or was not ready in thirty seconds" "$work/server.log"
export DISPLAY=":$display"

# The window manager's own files stay in the folder of this run; it says it is managing the screen
# by running the startup command, whose output is the manager's (both to the pipe read here, which
# ends if the manager ends first). The command names no path: the folder may hold any character.
exec {manager}< <(XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" XDG_DATA_HOME="$work" \
                  exec openbox --sm-disable --startup 'echo pelvaro-x11-managing' 2>&1 {keeper}>&- {server}<&-)
while :; do
  line=""
  if ! read -r -t 30 -u "$manager" line; then
    failed "the window manager ended or was not ready in thirty seconds" "$work/manager.log"
  fi
  [ "$line" = pelvaro-x11-managing ] && break
  printf '%s\n' "$line" >>"$work/manager.log"
done
# What it says later is kept in its log, so that it never waits on a full pipe.
cat <&"$manager" >>"$work/manager.log" {keeper}>&- {server}<&- &

# Waited for in the background, so that a stop ends it with its desktop.
TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb "$@" {keeper}>&- {server}<&- {manager}<&- &
program=$!
status=0
wait "$program" || status=$?
program=""
# A failure keeps what the desktop said with the program's own output, where the test's output is
# shown: the run's folder, the logs' place, goes with the run.
if [ "$status" -ne 0 ]; then
  if [ "$status" -gt 128 ]; then
    echo "on-x11-desktop: the program was ended by signal $((status - 128))" >&2
  else
    echo "on-x11-desktop: the program ended with status $status" >&2
  fi
  for log in server manager; do
    if [ -s "$work/$log.log" ]; then
      echo "on-x11-desktop: $log.log:" >&2
      cat "$work/$log.log" >&2
    fi
  done
fi
exit "$status"
