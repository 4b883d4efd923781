#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts=$PWD/tests/scripts
source scripts/deps.sh
source "$scripts/run-folder.sh"
pel_ensure_packages
pel_configure_and_build build
cd build
export QT_QPA_PLATFORM=offscreen
# The tests make their card and case folders in the temporary folder and commit to SQLite databases
# there, which syncs every commit to disk. In memory (tmpfs) those syncs cost nothing, which makes the
# run several times faster on a busy disk without changing what any test does.
# The run's folder goes with the run however it ends (tests/scripts/run-folder.sh): CTest and every
# test hold its lock, and a keeper of its own session ends what is left of the run and removes the
# folder once this script is gone, also after a kill of its whole group, also what a test that was
# ended held read-only there.
if [ -z "${PEL_TEST_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  work=$(realpath "$(mktemp -d /dev/shm/pelvaro-tests.XXXXXX)")
  # The keeper is started before the lock is taken, so that it never holds it.
  exec {keeper}> >(exec setsid -f bash "$scripts/run-folder.sh" --keeper "$work")
  exec {lock}>"$work/lock"
  flock "$lock"
  mkdir "$work/tmp"
  finish() {
    local status=$?
    trap - TERM INT HUP
    exec {lock}>&-
    end_run "$work"
    exit "$status"
  }
  trap finish EXIT
  trap 'exit 143' TERM INT HUP
  PEL_TEST_TMPDIR="$work/tmp"
fi
if [ -n "${PEL_TEST_TMPDIR:-}" ]; then
  export TMPDIR="$PEL_TEST_TMPDIR"
fi
# Waited for in the background, so that a stop of this script ends the run at once.
ctest --output-on-failure -j "$(nproc)" "$@" &
wait $!
