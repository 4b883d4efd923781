#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
pel_ensure_packages
pel_configure_and_build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./build/src/app/Pelvaro_09 "$@"
fi
exec ./build/src/app/Pelvaro_09 "$@"
