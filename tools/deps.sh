#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Sourced by ./play and ./test; does nothing when everything is there.
LAOTIE_PACKAGES=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev libpng-dev fonts-wqy-microhei
  libsqlite3-dev sqlite3
  libcairo2-dev libpango1.0-dev libvorbis-dev libogg-dev
  default-jdk-headless
  nlohmann-json3-dev libpugixml-dev
)

laotie_install_deps() {
  local missing=()
  local p
  for p in "${LAOTIE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Build output goes to stderr: `./play --headless --script -` answers on stdout.
laotie_build() {
  local dir="${LAOTIE_BUILD_DIR:-build}"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j"$(nproc)" >&2
}

# The web version (./play --web, and the browser tests of ./test): Emscripten,
# chromium, the font subsetter, the DevTools client's WebSocket, and what
# building the C libraries from Debian's source packages takes.
LAOTIE_WEB_PACKAGES=(
  emscripten nodejs node-ws chromium python3 python3-fonttools fonts-dejavu-core dpkg-dev tcl
)

laotie_install_web_deps() {
  local missing=()
  local p
  for p in "${LAOTIE_WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local update=0
  # `apt-get source` needs a deb-src entry for this very suite.
  if ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local suite
    suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    echo "adding the Debian source packages of $suite to apt" >&2
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" | $sudo tee /etc/apt/sources.list.d/laotie-src.sources >/dev/null
    update=1
  fi
  [ ${#missing[@]} -eq 0 ] && [ $update -eq 0 ] && return 0
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Into build-web/site/ (the libraries cached in build-web/deps/); needs laotie_build first.
laotie_build_web() {
  tools/web-build.sh "${LAOTIE_BUILD_DIR:-build}"
}
