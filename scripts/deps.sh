#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when some are missing: one line
# when it worked, apt-get's whole output when it did not.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config dpkg-dev
  libsdl2-dev libx11-dev libgl-dev libgles-dev libimgui-dev libstb-dev fonts-dejavu-core
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  xvfb xauth sox
)
# Optional groups, asked for by name: `scripts/deps.sh chart` adds the plotting tool of
# scripts/balance-chart, which neither ./play nor ./test needs; `web` adds what the browser
# build and its test need on the host (the chroot maker, the browser, Node for the test driver).
for group in "$@"; do
  case "$group" in
    chart) packages+=(gnuplot-nox) ;;
    web)
      packages+=(debootstrap python3 chromium)
      # Node may come from the machine's image rather than Debian; only ask for Debian's when none is there.
      command -v npm >/dev/null || packages+=(nodejs npm)
      ;;
    *) echo "deps: unknown group '$group' (known: chart, web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# apt's chatter goes to a log that is shown only when something fails.
log=$(mktemp "${TMPDIR:-/tmp}/deps.XXXXXX")
trap 'rm -f "$log"' EXIT
if ! { "${sudo_cmd[@]}" apt-get update -qq &&
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "deps: installing ${missing[*]} failed (apt-get's output above)" >&2
  exit 1
fi
echo "deps: installed ${#missing[@]} package(s): ${missing[*]}" >&2
