#!/usr/bin/env bash
# The browser build played in Debian's chromium (headless, SwiftShader's WebGL 2), driven by
# puppeteer-core from tests/web: consent, a tree chopped with the joystick, a reload that keeps
# the money and the consent, and the page's picture against the desktop game's at one frame.
# Builds the toolchain (once per machine) and the page first; says how long each part took.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)

name=70-web
say() { echo "$name: $*" >&2; }
die() { say "$*"; exit 1; }

out=$repo/build/default/test-tmp/web
game=build/default/app/game
check=build/default/app/png_check
for tool in "$game" "$check"; do
  [ -x "$tool" ] || die "$tool is not built"
done
rm -rf "$out"
mkdir -p "$out"

started=$SECONDS
scripts/deps.sh web
# WEB_TEST_PAGE=FOLDER tests a page built elsewhere instead of building one.
page_dir=${WEB_TEST_PAGE:-build/web}
toolchain_seconds=0
build_seconds=0
if [ -z "${WEB_TEST_PAGE:-}" ]; then
  scripts/web-toolchain.sh >/dev/null
  toolchain_seconds=$((SECONDS - started))
  built=$SECONDS
  if ! scripts/web-build.sh >"$out/build.log" 2>&1; then
    tail -40 "$out/build.log" >&2
    die "the browser build failed (whole log: $out/build.log)"
  fi
  grep '^web-build: page in' "$out/build.log" >&2 || true
  build_seconds=$((SECONDS - built))
fi

tested=$SECONDS
# The desktop's pictures to compare with, GLES as the page: the consent screen of a fresh save,
# and frame 150 of a save holding only the consent.
command -v xvfb-run >/dev/null || die "xvfb-run is missing (scripts/deps.sh installs it)"
desktop_shot() {
  local name=$1
  shift
  if ! SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --gles \
      --screenshot "$out/desktop-$name.png" "$@" >"$out/desktop-$name.log" 2>&1; then
    cat "$out/desktop-$name.log" >&2
    die "the desktop screenshot $name failed"
  fi
}
desktop_shot consent --frames 30
desktop_shot frame150 --store ConsentAccept=1 --frames 150

# The test driver runs from a copy in the build folder, where npm ci puts its node_modules
# (in the source tree they would be taken for the project's own sources). npm ci installs
# exactly the lock's versions and no browser; it runs again only when the lock changed.
driver=$repo/build/web-test-driver
mkdir -p "$driver"
if ! cmp -s tests/web/package-lock.json "$driver/package-lock.json" || [ ! -d "$driver/node_modules" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$driver/"
  ( cd "$driver" && rm -rf node_modules && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error ) \
    >"$out/npm.log" 2>&1 || { cat "$out/npm.log" >&2; rm -f "$driver/package-lock.json"; die "npm ci for tests/web failed"; }
fi
cp tests/web/*.mjs "$driver/"

# The server and the browser are ours to stop on every way out.
server_pid=
browser_pid=
# The browser runs in a process group of its own (its helpers with it), stopped whole.
stop_all() {
  local pid
  for pid in ${browser_pid:+-$browser_pid} $server_pid; do
    kill -TERM -- "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 -- "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP

# Waits up to $2 seconds for file $1 to have a first line; prints it.
first_line() {
  local file=$1 seconds=$2 line=
  for _ in $(seq $((seconds * 10))); do
    line=$(head -n 1 "$file" 2>/dev/null || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}

python3 scripts/web-serve.py "$page_dir" 0 >"$out/server.url" 2>"$out/server.log" &
server_pid=$!
url=$(first_line "$out/server.url" 10) || { cat "$out/server.log" >&2; die "the page server did not start"; }

# The browser's own profile (IndexedDB lives there) in the output folder, fresh each run.
profile=$out/chromium-profile
setsid chromium --headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
  --user-data-dir="$profile" --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 \
  --no-first-run --no-default-browser-check --disable-gpu-sandbox --disable-dev-shm-usage --mute-audio \
  --autoplay-policy=no-user-gesture-required about:blank >"$out/chromium.log" 2>&1 &
browser_pid=$!
socket=$(first_line "$profile/DevToolsActivePort" 30 >/dev/null && sed -n 2p "$profile/DevToolsActivePort") ||
  { tail -20 "$out/chromium.log" >&2; die "chromium did not open its DevTools port"; }
port=$(head -n 1 "$profile/DevToolsActivePort")

status=0
GAME_URL=$url BROWSER_WS="ws://127.0.0.1:$port$socket" OUT_DIR=$out DESKTOP_DIR=$out \
  PNG_CHECK=$repo/$check node --test "$driver/page.test.mjs" >&2 || status=$?
test_seconds=$((SECONDS - tested))

say "took $((SECONDS - started)) s: toolchain ${toolchain_seconds} s, build ${build_seconds} s, test ${test_seconds} s"
[ "$status" -eq 0 ] || die "the browser test failed (pictures and console logs in $out)"
say "the page plays, keeps its save and draws as the desktop does ($out)"
