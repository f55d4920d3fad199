#!/usr/bin/env bash
# Builds the game's browser page into build/web/ (index.html, page.js, page.css, game.js,
# game.wasm, game.data): the web toolchain first (made once, scripts/web-toolchain.sh),
# then the CMake preset `web` inside it. Prints the sizes the page costs to load.
#
#   scripts/web-build.sh         build (again only what changed)
#   GAME_JOBS=N                  parallel jobs (default: all cores)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=${GAME_JOBS:-$(nproc)}
out=$repo/build/web
work=$repo/build/web-cmake

say() { echo "web-build: $*" >&2; }

started=$SECONDS
"$repo/scripts/web-toolchain.sh" >/dev/null
toolchain_seconds=$((SECONDS - started))

# The UI's fonts come from the host (scripts/deps.sh installs them); the chroot sees only
# the repository, so they are copied into the build folder for the data file.
fonts=$work/fonts
mkdir -p "$fonts"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  src=/usr/share/fonts/truetype/dejavu/$font
  [ -f "$src" ] || { say "$src is missing (package fonts-dejavu-core, scripts/deps.sh)"; exit 1; }
  cmp -s "$src" "$fonts/$font" || cp "$src" "$fonts/$font"
done

built=$SECONDS
cd "$repo"
"$repo/scripts/web-toolchain.sh" run bash -c '
  set -e
  cmake --preset web -DGAME_WEB_FONT_DIR="$1" -DGAME_WEB_OUTPUT_DIR="$2" >/dev/null
  cmake --build --preset web -j "$3"' build "$fonts" "$out" "$jobs"
build_seconds=$((SECONDS - built))

for f in index.html page.js page.css game.js game.wasm game.data; do
  [ -s "$out/$f" ] || { say "the build made no $out/$f"; exit 1; }
done
size() { stat -c %s "$1"; }
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1000000 }'; }
wasm=$(size "$out/game.wasm")
wasm_gz=$(gzip -9 -c "$out/game.wasm" | wc -c)
js=$(size "$out/game.js")
data=$(size "$out/game.data")
say "page in $out: game.wasm $(mb "$wasm") ($(mb "$wasm_gz") gzipped), game.js $(mb "$js"), game.data $(mb "$data")"
say "toolchain ${toolchain_seconds} s, build ${build_seconds} s"
