#!/usr/bin/env bash
# The desktop runner leaves nothing behind however its run ends: the program's own end, a stop, a
# stop followed at once by a SIGKILL, a SIGKILL of the script, of its whole group, or of the script
# and every process below it (as a test's time out ends a test). After each, once the run's output
# has ended (the runner's keeper holds it until it is done), no process of the run is left, the
# temporary folder holds nothing (neither the run's folder nor the program's), and no file appeared
# anywhere else. Every run is made with a temporary folder whose path holds a space, and its program
# holds a case read-only when it is ended, as a test of a read-only place does.
# Usage: on-x11-desktop-test.sh <path of on-x11-desktop.sh>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/run-folder.sh"
runner=$(realpath "$1")
top=$(realpath "$(mktemp -d)")
trap 'remove_tree "$top"' EXIT

# The program the runner runs: it makes a temporary folder of its own as the test programs do, holds
# a case in it read-only (as root the case's folder and file are marked immutable, otherwise the
# folder's write bits are taken), says it is running, and runs until a line comes through
# descriptor 7 (a pipe only this test writes to, which ends with it), then ends with status 3.
program='case=$(mktemp -d)/case && mkdir "$case" && echo > "$case/Osmira.MDB" &&
         if [ "$(id -u)" -eq 0 ]; then chattr +i "$case/Osmira.MDB" "$case"; else chmod a-w "$case"; fi &&
         echo running && read -r -u 7 _; exit 3'

# ending | the runner's status expected ("" = none: it was killed)
CASES=(
  'the program ends|3'
  'a stop|143'
  'a stop, then at once a SIGKILL|'
  'a SIGKILL of the script|'
  'a SIGKILL of its group|'
  'a SIGKILL of the script and every process below it|'
)

# The process and every process below it, by their parents.
tree() {
  local child
  echo "$1"
  for child in $(ps -o pid= --ppid "$1"); do tree "$child"; done
}

# When a process that is running started (nothing for one that has ended, a zombie included), so that
# an id used again is not taken for it.
started_at() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  # The text after the name starts at the 3rd field, the state; the start is the 22nd.
  set -- $stat
  [ "$1" = Z ] || echo "${20}"
}

failures=0
n=0
for entry in "${CASES[@]}"; do
  IFS='|' read -r ending expected <<<"$entry"
  n=$((n + 1))
  base="$top/$n"
  tmp="$base/a temporary folder"
  mkdir -p "$tmp" "$base/cwd"
  mkfifo "$base/go"
  exec {go}<>"$base/go"
  exec {out}< <(cd "$base/cwd" && TMPDIR="$tmp" exec setsid bash "$runner" bash -c "$program" 7<"$base/go" 2>&1 {go}>&-)
  pid=$!
  log=""
  running=false
  while read -r -t 60 -u "$out" line; do
    log+="$line"$'\n'
    if [ "$line" = running ]; then running=true; break; fi
  done
  if ! $running; then
    echo "FAIL $ending: the program did not run"$'\n'"$log"
    failures=$((failures + 1))
    exec {out}<&- {go}>&-
    continue
  fi
  # The run's processes: those that hold its lock.
  run=()
  for fd in $(find /proc/[0-9]*/fd -lname "$tmp/pelvaro-x11.*/lock" 2>/dev/null || true); do
    p=${fd#/proc/}
    p=${p%%/*}
    run+=("$p:$(started_at "$p")")
  done
  case "$ending" in
    'the program ends') echo >&"$go" ;;
    'a stop') kill -TERM "$pid" ;;
    'a stop, then at once a SIGKILL') kill -TERM "$pid"; kill -KILL "$pid" ;;
    'a SIGKILL of the script') kill -KILL "$pid" ;;
    'a SIGKILL of its group') kill -KILL -- "-$pid" ;;
    'a SIGKILL of the script and every process below it')
      below=$(tree "$pid")
      kill -STOP $below 2>/dev/null || true
      kill -KILL $below 2>/dev/null || true ;;
  esac
  log+=$(cat <&"$out")
  exec {out}<&- {go}>&-
  status=0
  wait "$pid" 2>/dev/null || status=$?

  wrong=""
  if [ -n "$expected" ] && [ "$status" != "$expected" ]; then
    wrong+="the runner's status is $status, not $expected; "
  fi
  [ "${#run[@]}" -ge 4 ] || wrong+="only ${#run[@]} processes held the run's lock (${run[*]}); "
  for p in "${run[@]}"; do
    now=$(started_at "${p%%:*}")
    [ -z "$now" ] || [ "$now" != "${p#*:}" ] || wrong+="process ${p%%:*} ($(cat "/proc/${p%%:*}/comm" 2>&1)) is left; "
  done
  left=$(cd "$base" && find . -mindepth 1 | sort | tr '\n' ' ')
  [ "$left" = "./a temporary folder ./cwd ./go " ] || wrong+="files are left: $left; "
  if [ -n "$wrong" ]; then
    echo "FAIL $ending: $wrong"$'\n'"$log"
    failures=$((failures + 1))
  else
    echo "ok   $ending"
  fi
done
exit $((failures > 0))
