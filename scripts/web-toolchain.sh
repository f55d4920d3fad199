#!/usr/bin/env bash
# The browser build's toolchain: a Debian 13 chroot holding emscripten, cmake and ninja, and a
# prefix (/opt/wasm inside it) with the game's libraries compiled to WebAssembly. Made once per
# machine under build/web-toolchain (or $WEB_TOOLCHAIN_DIR); every stage leaves a stamp when it
# is whole, so a second call costs nothing and a stage cut short by a kill is made again.
#
#   scripts/web-toolchain.sh            make it, or check it is made; prints its folder
#   scripts/web-toolchain.sh run CMD... run CMD inside it, the repository at its own absolute
#                                       path and the working folder kept when it lies inside
#
# Inside, $WASM_PREFIX is the prefix (a CMake project includes $WASM_PREFIX/prefix.cmake to find
# it before emscripten's own stubs): include/ (SDL2, bullet, sqlite3.h, imgui, stb, nlohmann,
# glm, CLI), lib/ (static libraries, cmake/SDL2, pkgconfig/imgui.pc and stb.pc), share/cmake
# (nlohmann_json, glm, CLI11 configs), share/imgui/backends (ImGui's backend sources).
# Only Debian's archive is used: the chroot and emscripten from trixie, the libraries' sources
# from bookworm (the versions the native build links).
#
# Needs root (debootstrap, chroot, mounts). Every run gets its own mount namespace, so runs at
# the same time never see each other's mounts, and a killed run leaves no mount behind.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
tc=${WEB_TOOLCHAIN_DIR:-$repo/build/web-toolchain}
root=$tc/root
stamps=$tc/stamps
# The host's Debian mirror, so the chroot reaches what the machine is allowed to reach;
# WEB_TOOLCHAIN_MIRROR overrides it.
source "$repo/scripts/lib/debian-mirror.sh"
mirror=${WEB_TOOLCHAIN_MIRROR:-$(host_mirror)}
prefix=/opt/wasm
# Bump when a stage's recipe changes: stamps of an older recipe count as missing.
recipe=1
jobs=${GAME_JOBS:-$(nproc)}
invoked=("$@")

say() { echo "web-toolchain: $*" >&2; }
die() { say "$*"; exit 1; }

need_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  die "needs root: debootstrap, chroot and mount namespaces do (run it as root, e.g. sudo -E $0 ${invoked[*]})"
}

# The environment a command sees inside: nothing of the host's but the job count.
inside_env=(
  PATH=/usr/lib/emscripten:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}"
  WASM_PREFIX=$prefix GAME_JOBS="$jobs"
)

# Runs "$@" in the chroot, in folder $1, inside a private mount namespace of its own.
# /proc, /dev and the repository are mounted there and unmounted on the way out.
in_chroot() {
  local dir=$1
  shift
  unshare --mount --propagation private -- bash "$repo/scripts/web-toolchain.sh" __inside "$dir" "$@"
}

# What inside() mounted, unmounted newest first when it ends (the trap outlives its locals).
mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}

inside() {
  local dir=$1
  shift
  mkdir -p "$root/proc" "$root/dev" "$root$repo"
  trap unmount_all EXIT
  mount -t proc proc "$root/proc" || die "cannot mount /proc in the chroot"
  mounted+=("$root/proc")
  mount --rbind /dev "$root/dev" || die "cannot mount /dev in the chroot"
  mounted+=("$root/dev")
  mount --bind "$repo" "$root$repo" || die "cannot mount $repo in the chroot"
  mounted+=("$root$repo")
  # Started in the background so that a signal reaches us at once and is passed on.
  chroot "$root" /usr/bin/env -i "${inside_env[@]}" bash -c 'cd "$1" && shift && exec "$@"' cmd "$dir" "$@" &
  local child=$!
  trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
  local rc=0
  while :; do
    wait "$child" && rc=0 || rc=$?
    kill -0 "$child" 2>/dev/null || break
  done
  return "$rc"
}

stamped() { [ -f "$stamps/$1" ] && [ "$(cat "$stamps/$1")" = "$recipe" ]; }
stamp() { mkdir -p "$stamps" && echo "$recipe" >"$stamps/$1.tmp" && mv "$stamps/$1.tmp" "$stamps/$1"; }

# Removes a tree without ever crossing into another file system (a mount left inside).
remove_tree() {
  [ -e "$1" ] || return 0
  if grep -q " $1[/ ]" /proc/self/mountinfo; then die "$1 has something mounted inside; unmount it first"; fi
  rm -rf --one-file-system "$1"
}

# Debian 13 with emscripten and the tools to build the libraries.
make_system() {
  stamped system && return 0
  # Whatever is there without a stamp is a half-made tree: every later stage goes with it.
  remove_tree "$root"
  rm -rf "$stamps"
  say "debootstrap trixie (minbase) into $root"
  local log=$tc/debootstrap.log
  mkdir -p "$tc"
  if ! unshare --mount --propagation private -- \
      debootstrap --variant=minbase trixie "$root" "$mirror" >"$log" 2>&1; then
    tail -30 "$log" >&2
    die "debootstrap failed (whole log: $log)"
  fi
  cat >"$root/etc/apt/apt.conf.d/90web-toolchain" <<'EOF'
APT::Install-Recommends "false";
APT::Install-Suggests "false";
EOF
  say "installing emscripten and the build tools in the chroot"
  in_chroot / bash -c 'export DEBIAN_FRONTEND=noninteractive &&
    apt-get update -qq &&
    apt-get install -y -qq emscripten cmake ninja-build make pkgconf python3 \
      gcc libc6-dev tcl dpkg-dev patch xz-utils bzip2 >/var/log/web-toolchain-apt.log 2>&1 ||
      { tail -30 /var/log/web-toolchain-apt.log; exit 1; }
    apt-get clean' >&2 || die "apt-get in the chroot failed"
  stamp system
}

# The libraries' Debian sources, through a sources list of their own (the chroot's lists stay
# trixie's binaries only).
fetch_sources() {
  stamped sources && return 0
  say "apt-get source libsdl2 bullet sqlite3 imgui (bookworm)"
  in_chroot / bash -c 'set -e
    export DEBIAN_FRONTEND=noninteractive
    mkdir -p /etc/apt/bookworm-src /var/lib/apt/lists-bookworm-src/partial
    echo "deb-src '"$mirror"' bookworm main" >/etc/apt/bookworm-src/sources.list
    opts=(-o Dir::Etc::SourceList=/etc/apt/bookworm-src/sources.list
          -o Dir::Etc::SourceParts=/etc/apt/bookworm-src/none
          -o Dir::State::Lists=/var/lib/apt/lists-bookworm-src)
    apt-get "${opts[@]}" update -qq
    rm -rf /opt/wasm-src && mkdir -p /opt/wasm-src && cd /opt/wasm-src
    apt-get "${opts[@]}" source -qq libsdl2 bullet sqlite3 imgui >/var/log/web-toolchain-source.log 2>&1 ||
      { tail -30 /var/log/web-toolchain-source.log; exit 1; }
    rm -f ./*.dsc ./*.tar.* ./*.diff.gz
    ls' >&2 || die "fetching the library sources failed"
  stamp sources
}

# One library of the prefix: $1 names the stage, the rest is the shell text that builds and
# installs it (run inside, in /opt/wasm-build/$1, fresh each time).
build_library() {
  local name=$1 script=$2
  stamped "lib-$name" && return 0
  say "building $name for wasm"
  local log=$tc/build-$name.log
  if ! in_chroot / bash -c "set -euo pipefail
      src() { ls -d /opt/wasm-src/\$1-[0-9]* | head -1; }
      rm -rf /opt/wasm-build/$name && mkdir -p /opt/wasm-build/$name $prefix/include $prefix/lib
      cd /opt/wasm-build/$name
      $script" >"$log" 2>&1; then
    tail -40 "$log" >&2
    die "building $name failed (whole log: $log)"
  fi
  stamp "lib-$name"
}

build_libraries() {
  build_library sdl2 '
    emcmake cmake "$(src libsdl2)" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX='"$prefix"' \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cmake --build . -j '"$jobs"'
    cmake --install .'
  build_library bullet '
    emcmake cmake "$(src bullet)" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX='"$prefix"' \
      -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
      -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
      -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
    cmake --build . -j '"$jobs"'
    cmake --install .'
  # The amalgamation is made by the source tree's own tools (host gcc and tcl), then compiled.
  build_library sqlite '
    "$(src sqlite3)/configure" --disable-tcl >/dev/null
    make -j '"$jobs"' sqlite3.c
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION=1
    emar rcs '"$prefix"'/lib/libsqlite3.a sqlite3.o
    cp sqlite3.h sqlite3ext.h '"$prefix"'/include/'
  # The core and the SDL2 and OpenGL 3 backends in one archive, as Debian builds it; the
  # backend sources are kept too, for the build of the ES renderer under our own names.
  build_library imgui '
    s=$(src imgui)
    inc='"$prefix"'/include/imgui
    rm -rf "$inc" '"$prefix"'/share/imgui && mkdir -p "$inc/backends" '"$prefix"'/share/imgui/backends
    cp "$s"/imconfig.h "$s"/imgui.h "$s"/imgui_internal.h "$s"/imstb_*.h "$inc/"
    cp "$s"/misc/cpp/imgui_stdlib.h "$inc/" 2>/dev/null || true
    cp "$s"/backends/imgui_impl_sdl.h "$s"/backends/imgui_impl_opengl3.h "$s"/backends/imgui_impl_opengl3_loader.h "$inc/backends/"
    cp "$s"/backends/imgui_impl_sdl.* "$s"/backends/imgui_impl_opengl3* '"$prefix"'/share/imgui/backends/
    objs=()
    for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
      o=$(basename "$f").o
      em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$s" -I'"$prefix"'/include/SDL2 -c "$s/$f.cpp" -o "$o"
      objs+=("$o")
    done
    emar rcs '"$prefix"'/lib/libimgui.a "${objs[@]}"'
  # Header libraries: the host'"'"'s own copies (the native build'"'"'s versions), copied rather than
  # reached through /usr/include, which would shadow emscripten'"'"'s C headers. stb'"'"'s image and
  # image-writer implementations are compiled into libstb.a, as Debian'"'"'s libstb has them.
  if ! stamped lib-headers; then
    say "copying the header libraries"
    local p=$root$prefix
    mkdir -p "$p/include" "$p/share/cmake" "$p/lib/pkgconfig"
    local d
    for d in nlohmann glm CLI stb; do
      [ -d "/usr/include/$d" ] || die "/usr/include/$d is missing (scripts/deps.sh installs it)"
      rm -rf "${p:?}/include/$d" && cp -r "/usr/include/$d" "$p/include/$d"
    done
    for d in nlohmann_json glm CLI11; do
      rm -rf "${p:?}/share/cmake/$d" && cp -r "/usr/share/cmake/$d" "$p/share/cmake/$d"
    done
    stamp lib-headers
  fi
  # What a CMake project includes to find this prefix: first, before emscripten's sysroot, which
  # has an SDL2 config of its own pointing at a port that is not there.
  if ! stamped prefix-cmake; then
    cat >"$root$prefix/prefix.cmake" <<EOF
list(PREPEND CMAKE_FIND_ROOT_PATH $prefix)
list(PREPEND CMAKE_PREFIX_PATH $prefix)
set(ENV{PKG_CONFIG_LIBDIR} $prefix/lib/pkgconfig)
EOF
    stamp prefix-cmake
  fi
  build_library stb '
    for part in image image_write; do
      up=$(echo "$part" | tr a-z A-Z)
      printf "#define STB_%s_IMPLEMENTATION\n#include <stb/stb_%s.h>\n" "$up" "$part" >"stb_$part.c"
      emcc -O2 -I'"$prefix"'/include -c "stb_$part.c" -o "stb_$part.o"
    done
    emar rcs '"$prefix"'/lib/libstb.a stb_image.o stb_image_write.o
    cat >'"$prefix"'/lib/pkgconfig/stb.pc <<EOF
prefix='"$prefix"'
Name: stb
Description: single-file image libraries
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb -I\${prefix}/include
EOF
    cat >'"$prefix"'/lib/pkgconfig/imgui.pc <<EOF
prefix='"$prefix"'
Name: imgui
Description: Dear ImGui with its SDL2 and OpenGL 3 backends
Version: 1.86
Requires: stb
Libs: -L\${prefix}/lib -limgui
Cflags: -I\${prefix}/include/imgui
EOF'
}

# Builds and runs a small program against every library of the prefix with the flags the game
# uses (C++20, exceptions, WebGL 2): Debian's emscripten comes with its system libraries built
# and frozen, so a flag that needs one it lacks fails here rather than in the game's build.
check_prefix() {
  stamped checked && return 0
  say "checking the prefix with a program that links every library"
  local log=$tc/check.log
  if ! in_chroot / bash -c 'set -euo pipefail
      rm -rf /opt/wasm-check && mkdir -p /opt/wasm-check/src && cd /opt/wasm-check/src
      cat >CMakeLists.txt <<"EOF"
cmake_minimum_required(VERSION 3.20)
project(prefix_check CXX C)
set(CMAKE_CXX_STANDARD 20)
include($ENV{WASM_PREFIX}/prefix.cmake)
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Bullet REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_executable(check check.cpp)
target_compile_options(check PRIVATE -fexceptions -Wall -Wextra -Werror)
target_include_directories(check PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(check PRIVATE SDL2::SDL2-static ${BULLET_LIBRARIES} SQLite::SQLite3
  nlohmann_json::nlohmann_json glm::glm CLI11::CLI11 PkgConfig::IMGUI)
target_link_options(check PRIVATE -fexceptions -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1)
EOF
      cat >check.cpp <<"EOF"
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>
#include <glm/glm.hpp>
#include <CLI/CLI.hpp>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb_image_write.h>
#include <charconv>
#include <coroutine>
#include <bit>
#include <cstdio>
#include <stdexcept>
int main(int argc, char** argv) {
  CLI::App app{"check"};
  CLI11_PARSE(app, argc, argv);
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 1;
  sqlite3_close(db);
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, 0.1).ptr;
  try { throw std::runtime_error(nlohmann::json{{"x", std::string(text, end)}}.dump()); }
  catch (const std::exception& e) { std::printf("%s %f %u\n", e.what(), glm::length(glm::vec3(3, 4, 0)), std::bit_cast<unsigned>(1.0f)); }
  ImGui::CreateContext();
  ImGui::DestroyContext();
  unsigned char pixel[4] = {1, 2, 3, 4};
  (void)stbi_write_png_to_func([](void*, void*, int) {}, nullptr, 1, 1, 4, pixel, 4);
  SDL_Quit();
  return 0;
}
EOF
      emcmake cmake -S . -B ../build -G Ninja -DCMAKE_BUILD_TYPE=Release
      cmake --build ../build
      node ../build/check.js' >"$log" 2>&1; then
    tail -40 "$log" >&2
    die "the prefix check failed (whole log: $log)"
  fi
  grep -q '^{"x":"0.1"} 5.000000 1065353216$' "$log" || { tail -20 "$log" >&2; die "the prefix check printed the wrong line (log: $log)"; }
  stamp checked
}

setup() {
  need_root
  mkdir -p "$tc"
  # One set-up at a time; runs hold the lock shared, so a set-up never pulls a tree from
  # under a running build.
  exec 8>"$tc/lock"
  flock -x 8
  if ! stamped checked; then
    local started=$SECONDS
    make_system
    fetch_sources
    build_libraries
    check_prefix
    say "ready in $((SECONDS - started)) s: $tc"
  fi
  flock -u 8
  exec 8>&-
}

# Everything above only defines; the script is read whole before main runs, and exits
# on the same line, so a run that lasts while the file is rewritten reads nothing new.
main() {
  case "${1:-setup}" in
    setup)
      setup
      echo "$tc"
      ;;
    run)
      shift
      [ $# -gt 0 ] || die "usage: $0 run CMD..."
      setup
      # The working folder is kept when the chroot sees it too (inside the repository).
      dir=$(pwd)
      case "$dir/" in "$repo"/*) ;; *) dir=$repo ;; esac
      exec 9>"$tc/lock"
      flock -s 9
      # exec: a signal to this script reaches the run itself, which passes it on.
      exec unshare --mount --propagation private -- bash "$repo/scripts/web-toolchain.sh" __inside "$dir" "$@"
      ;;
    __inside)
      shift
      inside "$@"
      ;;
    *)
      die "usage: $0 [setup] | run CMD..."
      ;;
  esac
}

main "$@"; exit
