#!/usr/bin/env bash
# Builds the C libraries the web version links (zlib, libpng, FreeType, SQLite,
# libogg, libvorbis) with emcc from Debian's source packages, once: the result
# is kept in DEST (build-web/deps) and a stamp file says it is complete; a
# library already built is kept when one is added.
# Usage: tools/web-deps.sh DEST
set -eo pipefail
dest="$(realpath -m "${1:?usage: web-deps.sh DEST}")"
stamp="$dest/stamp-v2"
[ -f "$stamp" ] && exit 0

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="$(nproc)"
src="$dest/src"
inc="$dest/include"
lib="$dest/lib"
mkdir -p "$src" "$inc" "$lib"
cflags=(-O2 -fno-exceptions)

# The same versions as the native libraries: the source packages of this suite.
fetch() {
  local pkg="$1" dir
  dir="$(ls -d "$src/$pkg"-[0-9]*/ 2>/dev/null | head -n 1)"
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "web-deps: apt-get source $pkg failed (needs a deb-src entry)" >&2; exit 1; }
    dir="$(ls -d "$src/$pkg"-[0-9]*/ | head -n 1)"
  fi
  echo "${dir%/}"
}

# archive NAME OBJDIR SOURCES... with the flags in extra[]
archive() {
  local name="$1" objdir="$2"
  shift 2
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'o="$0/$(basename "{}" .c).o"; emcc "$@" -c "{}" -o "$o"' "$objdir" "${cflags[@]}" "${extra[@]}"
  rm -f "$lib/$name"
  emar rcs "$lib/$name" "$objdir"/*.o
}

echo "web-deps: building the libraries with emcc into $dest" >&2

if [ ! -f "$lib/libz.a" ]; then
  z="$(fetch zlib)"
  extra=(-I"$z" -DHAVE_UNISTD_H)
  archive libz.a "$dest/obj/z" $(ls "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c)
  cp "$z/zlib.h" "$z/zconf.h" "$inc/"
fi

if [ ! -f "$lib/libpng.a" ]; then
  png="$(fetch libpng1.6)"
  cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
  extra=(-I"$png" -I"$inc" -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0)
  archive libpng.a "$dest/obj/png" $(ls "$png"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c)
  cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$inc/"
fi

# FreeType with the drivers our fonts need (TrueType, CFF) and Debian's options.
if [ ! -f "$lib/libfreetype.a" ]; then
  ft="$(fetch freetype)"
  mkdir -p "$dest/ftconfig"
  cat > "$dest/ftconfig/laotie_ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
  extra=(-I"$dest/ftconfig" -I"$ft/include" -I"$inc" -DFT2_BUILD_LIBRARY
         "-DFT_CONFIG_MODULES_H=<laotie_ftmodule.h>" -DFT_CONFIG_OPTION_SYSTEM_ZLIB)
  archive libfreetype.a "$dest/obj/ft" \
    "$ft"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbitmap,ftglyph,ftbbox,ftmm,ftsynth}.c \
    "$ft"/src/{autofit/autofit,truetype/truetype,cff/cff,psaux/psaux,psnames/psnames,pshinter/pshinter,sfnt/sfnt,smooth/smooth,raster/raster,gzip/ftgzip}.c
  mkdir -p "$inc/freetype2"
  cp -r "$ft/include/." "$inc/freetype2/"
  cp "$dest/ftconfig/laotie_ftmodule.h" "$inc/freetype2/"
fi

# SQLite: the amalgamation is made from the source tree with its own tools (tclsh).
if [ ! -f "$lib/libsqlite3.a" ]; then
  sq="$(fetch sqlite3)"
  if [ ! -f "$sq/bld/sqlite3.c" ]; then
    mkdir -p "$sq/bld"
    (cd "$sq/bld" && ../configure --quiet >/dev/null && make -s sqlite3.c >/dev/null 2>&1)
fi
extra=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0)
archive libsqlite3.a "$dest/obj/sqlite" "$sq/bld/sqlite3.c"
cp "$sq/bld/sqlite3.h" "$inc/"
fi

if [ ! -f "$lib/libogg.a" ]; then
  og="$(fetch libogg)"
  mkdir -p "$inc/ogg"
  cat > "$inc/ogg/config_types.h" <<'EOF'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOF
  cp "$og/include/ogg/ogg.h" "$og/include/ogg/os_types.h" "$inc/ogg/"
  extra=(-I"$inc")
  archive libogg.a "$dest/obj/ogg" "$og/src/bitwise.c" "$og/src/framing.c"
fi

if [ ! -f "$lib/libvorbis.a" ]; then
  vb="$(fetch libvorbis)"
  extra=(-I"$inc" -I"$vb/include" -I"$vb/lib")
  archive libvorbis.a "$dest/obj/vorbis" $(ls "$vb"/lib/*.c | grep -v -E '/(psytune|barkmel|tone)\.c$')
  mkdir -p "$inc/vorbis"
  cp "$vb"/include/vorbis/*.h "$inc/vorbis/"
fi

# The atlas reader's XML parser, and the scene dump's JSON (headers only, as installed for the native build).
if [ ! -f "$lib/libpugixml.a" ]; then
  pg="$(fetch pugixml)"
  mkdir -p "$dest/obj/pugixml"
  em++ -O2 -c "$pg/src/pugixml.cpp" -o "$dest/obj/pugixml/pugixml.o"
  emar rcs "$lib/libpugixml.a" "$dest/obj/pugixml/pugixml.o"
  cp "$pg/src/pugixml.hpp" "$pg/src/pugiconfig.hpp" "$inc/"
fi
rm -rf "$inc/nlohmann"
cp -r /usr/include/nlohmann "$inc/nlohmann"

touch "$stamp"
echo "web-deps: done" >&2
