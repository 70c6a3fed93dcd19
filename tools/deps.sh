#!/usr/bin/env bash
# The Debian packages and the build, sourced by ./play and ./test.
# ./play needs only what builds and runs the game; ./test adds the test
# tool-chain, clang for the fuzzers, the benchmarks and the window checks.
# With everything in place this costs one dpkg-query and one ninja no-op.

# Building and playing: compiler, window, GL, text, database, the resource
# generator's drawing and sound libraries.
LAOTIE_PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev libpng-dev fonts-wqy-microhei
  libsqlite3-dev
  libcairo2-dev libpango1.0-dev libvorbis-dev libogg-dev
  nlohmann-json3-dev libpugixml-dev
)
# Testing on top of that.
LAOTIE_TEST_PACKAGES=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  sqlite3
  xvfb xauth xdotool x11-apps openbox
  default-jdk-headless
)

# The packages of the given lists that are not installed, on stdout. One
# dpkg-query for all of them: unknown names come back without a status.
laotie_missing_packages() {
  local -A have=()
  local status name p
  while read -r status name; do
    [ "$status" = ii ] && have[${name%%:*}]=1
  done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null)
  for p in "$@"; do
    [ -n "${have[$p]:-}" ] || echo "$p"
  done
}

# laotie_root_command ARRAY PACKAGE...: sets ARRAY to the prefix that runs a
# command as root (nothing when root, sudo otherwise); without sudo it names
# the packages to install as root and fails.
laotie_root_command() {
  local -n prefix=$1
  shift
  prefix=()
  [ "$(id -u)" -eq 0 ] && return 0
  if command -v sudo >/dev/null 2>&1; then
    prefix=(sudo)
    return 0
  fi
  echo "laotie: these Debian packages are missing: $*" >&2
  echo "laotie: install them as root, then run this again:" >&2
  echo "  apt-get install $*" >&2
  return 1
}

# laotie_install_deps play|test
laotie_install_deps() {
  local wanted=("${LAOTIE_PLAY_PACKAGES[@]}")
  [ "${1:-test}" = test ] && wanted+=("${LAOTIE_TEST_PACKAGES[@]}")
  local missing
  mapfile -t missing < <(laotie_missing_packages "${wanted[@]}")
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  laotie_root_command sudo "${missing[@]}" || return 1
  echo "installing: ${missing[*]}" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# laotie_build play|test. Play builds the game program with its window
# module, resources and question database; test builds everything.
# Build output goes to stderr: `./play --headless --script -` answers on stdout.
laotie_build() {
  local dir="${LAOTIE_BUILD_DIR:-build}"
  # Once configured, ninja re-runs CMake itself when a CMakeLists.txt changes;
  # ./test configures every time so newly installed test packages are found.
  if [ "${1:-test}" = test ] || [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  if [ "${1:-test}" = test ]; then
    cmake --build "$dir" -j"$(nproc)" >&2
  else
    cmake --build "$dir" -j"$(nproc)" --target laotie >&2
  fi
}

# The web version (./play --web, and the browser tests of ./test): Emscripten,
# chromium, the font subsetter, the DevTools client's WebSocket, and what
# building the C libraries from Debian's source packages takes.
LAOTIE_WEB_PACKAGES=(
  emscripten nodejs node-ws chromium python3 python3-fonttools fonts-dejavu-core dpkg-dev tcl
)

laotie_install_web_deps() {
  local missing
  mapfile -t missing < <(laotie_missing_packages "${LAOTIE_WEB_PACKAGES[@]}")
  local update=0
  # `apt-get source` needs a deb-src entry for this very suite.
  if ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    update=1
  fi
  [ ${#missing[@]} -eq 0 ] && [ $update -eq 0 ] && return 0
  local sudo=()
  laotie_root_command sudo "${missing[@]}" || return 1
  if [ $update -eq 1 ]; then
    local suite
    suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    echo "adding the Debian source packages of $suite to apt" >&2
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" | "${sudo[@]}" tee /etc/apt/sources.list.d/laotie-src.sources >/dev/null
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Into build-web/site/ (the libraries cached in build-web/deps/); needs laotie_build first.
laotie_build_web() {
  tools/web-build.sh "${LAOTIE_BUILD_DIR:-build}"
}
