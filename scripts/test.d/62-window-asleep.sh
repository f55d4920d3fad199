#!/usr/bin/env bash
# The desktop window draws nothing while it is minimised (by a window manager, as a
# player's desktop does; Xvfb has none, so a minimal one stands in), covered by another
# window, or hidden; and it hears each of them from the window system.
set -euo pipefail
cd "$(dirname "$0")/../.."

game=build/default/app/game
wm=build/default/bench/minimising_window_manager
out=build/default/test-tmp/window-asleep
for tool in "$game" "$wm"; do
  [ -x "$tool" ] || { echo "62-window-asleep: $tool is not built" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "62-window-asleep: xvfb-run is missing (scripts/deps.sh installs it)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wm=$0 dir=$1
    shift
    "$wm" >"$dir/wm.out" 2>&1 &
    for _ in $(seq 100); do grep -q ready "$dir/wm.out" 2>/dev/null && break; sleep 0.05; done
    exec "$@"' "$wm" "$out" "$game" --quiet --store ConsentAccept=1 --bench-warmup 10 --bench-frames 10 \
    --bench-minimised 1 --bench-covered 1 --bench-hidden 1 >"$out/run.txt" 2>&1; then
  echo "62-window-asleep: the run failed:" >&2
  cat "$out/run.txt" >&2
  exit 1
fi
failed=0
for what in minimised covered hidden; do
  if ! grep -q "^$what window over .*, 0 frames drawn$" "$out/run.txt"; then
    echo "62-window-asleep: the $what window did not sleep:" >&2
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  cat "$out/run.txt" >&2
  exit 1
fi
echo "62-window-asleep: minimised, covered and hidden, the window drew nothing" >&2
