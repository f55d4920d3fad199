#!/usr/bin/env bash
# Builds Bullet's three libraries the game uses (LinearMath, BulletCollision, BulletDynamics)
# as static archives from Debian's own source package of the installed libbullet-dev, with
# Debian's compiler flags, into build/static-bullet/lib (GAME_STATIC_BULLET_DIR overrides it).
# Debian ships Bullet only as shared libraries, and the dynamic loader's symbol lookups for
# them were most of what a headless start spent before main(). CMake links these archives
# when they are there and Debian's shared libraries otherwise. Nothing is done when the
# archives of the installed version are already built; the source and build trees are
# removed once the archives are in place.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
dest=${GAME_STATIC_BULLET_DIR:-$repo/build/static-bullet}
jobs=${GAME_JOBS:-$(nproc)}
# Bump when the recipe below changes, so that archives made by an older one are rebuilt.
recipe=1
libraries=(LinearMath BulletCollision BulletDynamics)

say() { echo "static-bullet: $*" >&2; }
die() { say "$*"; exit 1; }

version=$(dpkg-query -W -f='${source:Version}' libbullet-dev 2>/dev/null) ||
  die "libbullet-dev is not installed (scripts/deps.sh installs it)"
stamp="$dest/lib/built-from"
want="bullet $version, recipe $recipe"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  all=1
  for l in "${libraries[@]}"; do [ -f "$dest/lib/lib$l.a" ] || all=0; done
  [ $all -eq 1 ] && exit 0
fi
command -v dpkg-source >/dev/null || die "dpkg-source is missing (scripts/deps.sh installs dpkg-dev)"

source "$repo/scripts/lib/debian-mirror.sh"
mirror=${GAME_DEBIAN_MIRROR:-$(host_mirror)}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || die "cannot tell the Debian release from /etc/os-release"

work="$dest/work"
rm -rf "$work" && mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$work/build"
log="$work/log.txt"
trap 'status=$?; [ $status -eq 0 ] || { tail -40 "$log" >&2; say "failed (whole log: $log)"; }' EXIT

# A sources list of its own, in a state folder of its own: the machine's apt setup is left as
# it is. apt checks what it fetches against the archive's signed index, as for any package.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed=""
[ -f "$keyring" ] && signed="[signed-by=$keyring] "
echo "deb-src $signed$mirror $codename main" >"$work/apt/sources.list"
apt_opts=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o Debug::NoLocking=true)
say "fetching the source of bullet $version"
apt-get "${apt_opts[@]}" update -qq >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_opts[@]}" source -qq "bullet=$version" >>"$log" 2>&1)
src=$(ls -d "$work"/src/bullet-*/ | head -1)
[ -d "$src" ] || die "the source package did not unpack"

# Debian's flags for the package (its rules ask for every hardening option), without the
# debug information that its build strips off anyway; position-independent for the game's PIE.
flags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
flags=$(echo "$flags" | sed -e 's/ -g / /; s/^-g //; s/ -ffile-prefix-map=[^ ]*//')
say "building ${libraries[*]} (static, $jobs jobs)"
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=OFF >>"$log" 2>&1
cmake --build "$work/build" -j "$jobs" --target "${libraries[@]}" >>"$log" 2>&1

mkdir -p "$dest/lib"
for l in "${libraries[@]}"; do
  cp "$work/build/src/$l/lib$l.a" "$dest/lib/lib$l.a.new"
  mv "$dest/lib/lib$l.a.new" "$dest/lib/lib$l.a"
done
echo "$want" >"$stamp"
trap - EXIT
rm -rf "$work"
say "built ${libraries[*]} from bullet $version into $dest/lib"
