#!/usr/bin/env bash
# Frame time of the main scene in play at 540×960 under Mesa's software renderer
# (median and 95th percentile over 600 frames, after 2 s of warm-up past the loading
# screen), with an OpenGL and a GLES context, and the CPU use of the window while it is
# hidden or minimised. Figures only: compare runs made on one machine.
#   bench/render_frame.sh [extra game options, e.g. --msaa 4]
# LP_NUM_THREADS sets llvmpipe's rasteriser threads (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/default/app/game
[ -x "$game" ] || { echo "build first: cmake --build --preset default --target game_app" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --store ConsentAccept=1 --bench-frames 600 "$@"; }
echo "== OpenGL 3.3 core"
run --bench-hidden 10 "$@"
echo "== GLES 3"
run --gles "$@"
