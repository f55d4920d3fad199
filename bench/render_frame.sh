#!/usr/bin/env bash
# Frame time of the main scene in play at 540×960 under Mesa's software renderer
# (llvmpipe): median and 95th percentile over 600 frames, after 2 s of warm-up past the
# loading screen, with an OpenGL and a GLES context, with llvmpipe's own thread count (one
# per core) and with LP_NUM_THREADS=2. Then the CPU use of the window while it is
# minimised (by a minimal window manager: Xvfb has none), covered by another window and
# hidden. Figures only: compare runs made on one machine.
#   bench/render_frame.sh [runs [extra game options, e.g. --msaa 4]]
# Each frame figure is the median over `runs` runs (default 3). The game's own lines go to
# standard error; standard output gets one "row<TAB>name<TAB>figure<TAB>anchor<TAB>goal<TAB>note"
# line per figure, for bench/run-all.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
shift || true
build=build/default
game=$build/app/game
wm=$build/bench/minimising_window_manager
for tool in "$game" "$wm"; do
  [ -x "$tool" ] || { echo "render_frame: $tool is not built (cmake --build --preset default)" >&2; exit 1; }
done
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# on_display COMMAND...: runs it on a fresh virtual display that has a window manager.
on_display() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wm=$0 dir=$1
    shift
    "$wm" >"$dir/wm.out" 2>&1 &
    for _ in $(seq 100); do grep -q ready "$dir/wm.out" 2>/dev/null && break; sleep 0.05; done
    exec "$@"' "$wm" "$tmp" "$@"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# frames LABEL THREADS [game options...]: median and p95 rows over the runs.
frames() {
  local label=$1 threads=$2
  shift 2
  : >"$tmp/medians"
  : >"$tmp/p95s"
  for _ in $(seq "$runs"); do
    local line
    line=$(LP_NUM_THREADS=$threads on_display "$game" --store ConsentAccept=1 --bench-frames 600 "$@" | tee /dev/stderr |
      grep '^frame time')
    sed -n 's/.* median \([0-9.]*\) ms.*/\1/p' <<<"$line" >>"$tmp/medians"
    sed -n 's/.* p95 \([0-9.]*\) ms.*/\1/p' <<<"$line" >>"$tmp/p95s"
  done
  local note="median of $runs runs of 600 frames"
  printf 'row\tdesktop frame, %s, median (ms)\t%s\t-\tfigure <= 2\t%s\n' "$label" "$(median <"$tmp/medians")" "$note"
  printf 'row\tdesktop frame, %s, 95th percentile (ms)\t%s\t-\tfigure <= 3\t%s\n' "$label" "$(median <"$tmp/p95s")" "$note"
}

threads=$(nproc)
frames "GL 3.3, llvmpipe $threads threads" "$threads" "$@"
frames "GLES 3, llvmpipe $threads threads" "$threads" --gles "$@"
frames "GL 3.3, llvmpipe 2 threads" 2 "$@"
frames "GLES 3, llvmpipe 2 threads" 2 --gles "$@"

# The window out of sight: a player's run, vsync on, 10 s each.
asleep=$(on_display "$game" --store ConsentAccept=1 --bench-frames 60 --bench-minimised 10 --bench-covered 10 \
  --bench-hidden 10 "$@" | tee /dev/stderr)
for what in minimised covered hidden; do
  share=$(sed -n "s/^$what window over .*: \\([0-9.]*\\)% of one core.*/\\1/p" <<<"$asleep")
  drawn=$(sed -n "s/^$what window over .*, \\([0-9]*\\) frames drawn/\\1/p" <<<"$asleep")
  printf 'row\tdesktop window %s, CPU over 10 s (%% of a core)\t%s\t-\tfigure <= 0.5\t%s frames drawn\n' \
    "$what" "${share:-?}" "${drawn:-?}"
done
