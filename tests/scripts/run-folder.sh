# Sourced by the scripts that run tests in a folder of the run's own (tests/scripts/on-x11-desktop.sh,
# test.sh): the run's folder holds the run's lock ("lock"), which every process of the run holds
# open, so that whether a process is of the run is answered by the lock; end_run ends what is left
# of the run and removes its folder.

# Removes the folder with all it holds, also a place a test was holding read-only when its run was
# ended (as root the test marks it immutable, which binds root too; otherwise it takes the write
# bits), which a plain "rm -rf" cannot remove. Links are removed, never followed. True when nothing
# is left.
remove_tree() {
  local top="$1"
  [ -e "$top" ] || [ -L "$top" ] || return 0
  rm -rf -- "$top" 2>/dev/null && return 0
  [ -d "$top" ] && [ ! -L "$top" ] || return 1
  # chattr and chmod pass over the links they meet below the top; the top is a folder.
  if [ "$(id -u)" -eq 0 ] && command -v chattr >/dev/null; then
    chattr -R -f -i -- "$top" 2>/dev/null || true
  fi
  chmod -R u+rwX -- "$top" 2>/dev/null || true
  rm -rf -- "$top"
}

# The processes that hold the lock open, but this shell.
holders() {
  local pattern
  # find takes the link's text as a pattern: the folder's name is matched as it is.
  pattern=$(printf '%s' "$1" | sed 's/[][*?\\]/\\&/g')
  { find /proc/[0-9]*/fd -lname "$pattern" 2>/dev/null || true; } |
    while IFS=/ read -r _ _ pid _; do [ "$pid" = "$$" ] || echo "$pid"; done | sort -u
}

# Ends what holds the run's lock (asked to stop first; killed if it has not let the lock go within
# ten seconds), then removes the run's folder. The caller holds no lock itself.
end_run() {
  local work="$1" lock pids
  [ -e "$work/lock" ] || { remove_tree "$work"; return; }
  lock=$(realpath "$work/lock")
  pids=$(holders "$lock")
  [ -z "$pids" ] || kill -TERM $pids 2>/dev/null || true
  if ! flock -w 10 "$lock" true; then
    pids=$(holders "$lock")
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    flock "$lock" true
  fi
  remove_tree "$work"
}

# Run as "bash run-folder.sh --keeper FOLDER", in a session of its own (no kill of the run's group
# or tree reaches it) and started before the run takes its lock, with its input a pipe only the
# run's script writes to: when the input ends, the script is gone, however it ended, and the keeper
# ends what is left of the run and removes its folder. It holds the script's output until then, so
# that whoever reads that output to its end has waited for all of the run to end.
if [ "${BASH_SOURCE[0]}" = "$0" ] && [ "${1-}" = --keeper ]; then
  trap '' PIPE HUP INT
  cat >/dev/null || true
  end_run "$2"
  exit 0
fi
