#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
pel_ensure_packages
pel_configure_and_build build
cd build
export QT_QPA_PLATFORM=offscreen
# The tests make their card and case folders in the temporary folder and commit to SQLite databases
# there, which syncs every commit to disk. In memory (tmpfs) those syncs cost nothing, which makes the
# run several times faster on a busy disk without changing what any test does.
if [ -z "${PEL_TEST_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  PEL_TEST_TMPDIR=$(mktemp -d /dev/shm/pelvaro-tests.XXXXXX)
  trap 'rm -rf "$PEL_TEST_TMPDIR"' EXIT
fi
if [ -n "${PEL_TEST_TMPDIR:-}" ]; then
  export TMPDIR="$PEL_TEST_TMPDIR"
fi
ctest --output-on-failure -j "$(nproc)" "$@"
