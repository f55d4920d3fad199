#!/usr/bin/env bash
# Screenshots of the game under Xvfb, with an OpenGL 3.3 and a GLES 3 context, checked
# loosely by colour in the regions where the scene puts things. Also: the two kinds of
# context give the same picture, and a run repeats exactly.
set -euo pipefail
cd "$(dirname "$0")/../.."

game=build/default/app/game
check=build/default/app/png_check
out=build/default/test-tmp/screenshots
for tool in "$game" "$check"; do
  [ -x "$tool" ] || { echo "60-screenshot: $tool is not built" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "60-screenshot: xvfb-run is missing (scripts/deps.sh installs it)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

# shot NAME [game options...]: one screenshot on a fresh virtual display.
shot() {
  local name=$1
  shift
  if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --screenshot "$out/$name.png" "$@" \
      >"$out/$name.log" 2>&1; then
    echo "60-screenshot: $name failed:" >&2
    cat "$out/$name.log" >&2
    exit 1
  fi
}

failed=0
# verify NAME CHECKS...: png_check's table, and remember a failure.
verify() {
  local name=$1
  shift
  echo "-- $name" >&2
  "$check" "$out/$name.png" --size 540x960 "$@" >&2 || failed=1
}

# First launch: the consent screen over everything.
consent=(
  'backdrop@0,0,1,1=#2F8F5B~8>=0.6'
  'accept@0.3,0.67,0.7,0.72=orange>=0.5'
  'title@0.15,0.17,0.85,0.25=white>=0.08'
)
# In play (consent given before, loading over): the world and the HUD.
play=(
  'ground@0,0.55,1,1=green>=0.5'
  'worker@0.42,0.5,0.58,0.63=orange>=0.03'
  'workerLegs@0.42,0.5,0.58,0.63=blue>=0.01'
  'moneyIcon@0.02,0.02,0.14,0.07=#298C3D~28>=0.05'
  'bitcoinIcon@0.02,0.08,0.14,0.14=orange>=0.12'
  'counters@0.1,0.02,0.2,0.14=white>=0.02'
  'joystick@0.4,0.76,0.6,0.84=white>=0.3'
  'settings@0.85,0.01,0.98,0.08=white>=0.01'
)

shot consent-gl --frames 30
shot consent-gles --gles --frames 30
shot play-gl --store ConsentAccept=1 --frames 150
shot play-gles --gles --store ConsentAccept=1 --frames 150
shot play-gl-again --store ConsentAccept=1 --frames 150
shot corner-gl --frames 2 --script scripts/test.d/world-corner.txt
shot label-behind-gl --frames 2 --script scripts/test.d/worker-before-label.txt
shot label-behind-gles --gles --frames 2 --script scripts/test.d/worker-before-label.txt

verify consent-gl "${consent[@]}"
verify consent-gles "${consent[@]}" --like "$out/consent-gl.png" --tolerance 8 --max-differ 0.01
verify play-gl "${play[@]}"
verify play-gles "${play[@]}" --like "$out/play-gl.png" --tolerance 8 --max-differ 0.01
verify play-gl-again --like "$out/play-gl.png" --tolerance 0 --max-differ 0
# At the start island's corner the grass by the shore is as light as anywhere (no shadow
# stains it), the beach runs along it and the sea lies beyond.
verify corner-gl 'grassByShore@0.48,0.1,0.9,0.5=#90EC70~16>=0.95' 'beach@0.41,0.1,0.45,0.5=#fff3b4~30>=0.3' \
  'sea@0,0.1,0.35,0.5=#3f8fd2~40>=0.9'

# A world label is hidden by the worker standing in front of it (no white digits on his
# body), and still shows beside him.
behind=('torso@0.455,0.51,0.515,0.55=white<=0.005' 'torso@0.455,0.51,0.515,0.55=orange>=0.3'
  'labelBeside@0.40,0.49,0.57,0.56=white>=0.01')
verify label-behind-gl "${behind[@]}"
verify label-behind-gles "${behind[@]}" --like "$out/label-behind-gl.png" --tolerance 8 --max-differ 0.01

# The sanitizer build draws the same frames without a memory error (GL drivers keep
# allocations for the process's life, so leaks are not counted here).
asan_game=build/asan/app/game
if [ -x "$asan_game" ]; then
  ASAN_OPTIONS=detect_leaks=0 game="$asan_game" shot play-asan --store ConsentAccept=1 --frames 150
  verify play-asan --like "$out/play-gl.png" --tolerance 8 --max-differ 0.01
fi

if [ "$failed" -ne 0 ]; then
  echo "60-screenshot: some pictures are not as expected; they are in $out" >&2
  exit 1
fi
echo "60-screenshot: all pictures as expected ($out)" >&2
