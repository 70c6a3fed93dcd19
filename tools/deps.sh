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
