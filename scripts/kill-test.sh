#!/usr/bin/env bash
# Kills the headless runner N times (default 200) at random moments while it pays build
# sites and tiles, exchanges and collects from producers, restarting on the same save, and
# checks after every restart that no amount of any currency was made or lost.
# Usage: scripts/kill-test.sh [N [SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default > /dev/null
cmake --build --preset default -j "${GAME_JOBS:-3}" --target kill_conservation > /dev/null
exec build/default/tests/construction/kill_conservation "${1:-200}" "${2:-1}"
