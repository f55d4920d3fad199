#!/usr/bin/env bash
# The long form of the save's reliability checks: SIGKILLs at random moments of play and
# damaged variants of a real save, each started by the headless runner, in parallel.
# Prints the figures; exits 0 when there were no losses, no crashes and every damaged file
# was kept aside. Usage: scripts/reliability.sh [KILLS [DAMAGED [JOBS]]] (default 500 10000 4)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default > /dev/null
cmake --build --preset default -j "${GAME_JOBS:-3}" --target reliability > /dev/null
exec build/default/tests/reliability/reliability --kills "${1:-500}" --damaged "${2:-10000}" --jobs "${3:-4}"
