#!/usr/bin/env bash
# Builds the web version into build-web/site/, a static folder any web server
# can host: index.html, laotie.js + laotie.wasm, the packed resources.
# Needs the native build's resources (build/res) and the packages of
# laotie_install_web_deps. Usage: tools/web-build.sh [NATIVE_BUILD_DIR]
set -eo pipefail
cd "$(dirname "$0")/.."
native="${1:-${LAOTIE_BUILD_DIR:-build}}"
out="${LAOTIE_WEB_DIR:-build-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
res="$native/res"
[ -f "$res/database.db" ] || { echo "web-build: no resources in $res (build natively first)" >&2; exit 1; }

tools/web-deps.sh "$out/deps"

# The fonts, cut to the characters the game can show.
fonts="$out/fonts"
if [ ! -f "$fonts/laotie-zh.ttf" ] || [ -n "$(find "$res/database.db" content game tools/web-font.py -newer "$fonts/laotie-zh.ttf" -print -quit)" ]; then
  /usr/bin/python3 tools/web-font.py "$fonts" "$res/database.db" content game
fi

site="$out/site"
mkdir -p "$site"
# Pictures, sounds, database and fonts in one package the page loads before the game starts.
if [ ! -f "$site/laotie-res.data" ] || [ -n "$(find "$res" "$fonts" -newer "$site/laotie-res.data" -print -quit)" ]; then
  python3 /usr/share/emscripten/tools/file_packager.py "$site/laotie-res.data" \
    --preload "$res@/res" "$fonts@/res/fonts" --js-output="$site/laotie-res.js" >/dev/null
fi

emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLAOTIE_WEB_DEPS="$(realpath "$out/deps")" >/dev/null
cmake --build "$out/cmake" -j"$(nproc)" >&2
cp "$out/cmake/laotie.js" "$out/cmake/laotie.wasm" platform/web/page/index.html "$site/"
echo "web-build: $site" >&2
