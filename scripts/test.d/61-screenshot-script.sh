#!/usr/bin/env bash
# A screenshot run with a script plays the whole script first, then its --frames: a
# script with more time-advancing commands than frames is not cut short.
set -euo pipefail
cd "$(dirname "$0")/../.."

game=build/default/app/game
out=build/default/test-tmp/screenshot-script
[ -x "$game" ] || { echo "61-screenshot-script: $game is not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "61-screenshot-script: xvfb-run is missing (scripts/deps.sh installs it)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

printf 'frames 30\nrun 0.5\nframes 30\nstate\n' >"$out/script.txt"
if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --quiet --screenshot "$out/shot.png" --frames 1 \
    --script "$out/script.txt" >"$out/answers.txt" 2>"$out/errors.txt"; then
  echo "61-screenshot-script: the run failed:" >&2
  cat "$out/errors.txt" >&2
  exit 1
fi
# Four answers, the last after all 90 of the script's frames, then the screenshot's line.
expected='{"t":0.5}
{"t":1.0}
{"t":1.5}'
if [ "$(head -n 3 "$out/answers.txt")" != "$expected" ] || ! sed -n 4p "$out/answers.txt" | grep -q '^{"t":1.5,' ||
    ! sed -n 5p "$out/answers.txt" | grep -q '^screenshot: .*, 1 frames,'; then
  echo "61-screenshot-script: the script did not run whole before the frame:" >&2
  cat "$out/answers.txt" >&2
  exit 1
fi
