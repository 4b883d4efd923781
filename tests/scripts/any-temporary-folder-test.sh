#!/usr/bin/env bash
# The GUI test program starts offscreen, on its screen of 1024×768, in a temporary folder whose path
# holds letters beyond ASCII and a space, and leaves nothing in it.
# Usage: any-temporary-folder-test.sh <path of the GUI test program>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/run-folder.sh"
program=$(realpath "$1")
top=$(realpath "$(mktemp -d)")
trap 'remove_tree "$top"' EXIT

# Qt keeps the user's runtime folder in the temporary folder when the session names none: one of
# its own, so that the temporary folder shows only what the run leaves.
export XDG_RUNTIME_DIR="$top/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
for name in '作業 ä' 'suite ä' '𠮷:野'; do
  tmp="$top/$name"
  mkdir "$tmp"
  status=0
  out=$(TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen "$program" --gtest_filter='TestScreen.*' 2>&1) || status=$?
  left=$(cd "$tmp" && find . -mindepth 1 | sort | tr '\n' ' ')
  if [ "$status" -ne 0 ] || [ -n "$left" ]; then
    echo "FAIL $name: status $status; files left: ${left:-none}"$'\n'"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
exit $((failures > 0))
