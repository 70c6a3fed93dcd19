# The C libraries of the web build, made by tools/web-deps.sh in LAOTIE_WEB_DEPS,
# under the names the native build gets from pkg-config.
set(LAOTIE_WEB_DEPS "" CACHE PATH "folder of the emcc-built libraries (include/, lib/)")
if(NOT EXISTS "${LAOTIE_WEB_DEPS}/lib/libfreetype.a")
  message(FATAL_ERROR "no web libraries in '${LAOTIE_WEB_DEPS}' (tools/web-deps.sh makes them)")
endif()
set(LAOTIE_NO_FONTCONFIG ON)

add_library(PkgConfig::RENDER_DEPS INTERFACE IMPORTED)
target_include_directories(PkgConfig::RENDER_DEPS INTERFACE
  ${LAOTIE_WEB_DEPS}/include ${LAOTIE_WEB_DEPS}/include/freetype2)
target_compile_definitions(PkgConfig::RENDER_DEPS INTERFACE "FT_CONFIG_MODULES_H=<laotie_ftmodule.h>")
target_link_libraries(PkgConfig::RENDER_DEPS INTERFACE
  ${LAOTIE_WEB_DEPS}/lib/libfreetype.a ${LAOTIE_WEB_DEPS}/lib/libpng.a ${LAOTIE_WEB_DEPS}/lib/libz.a)

add_library(PkgConfig::ENGINE_DEPS INTERFACE IMPORTED)
target_include_directories(PkgConfig::ENGINE_DEPS INTERFACE ${LAOTIE_WEB_DEPS}/include)
target_link_libraries(PkgConfig::ENGINE_DEPS INTERFACE ${LAOTIE_WEB_DEPS}/lib/libpugixml.a)

add_library(PkgConfig::GAME_DEPS INTERFACE IMPORTED)
target_include_directories(PkgConfig::GAME_DEPS INTERFACE ${LAOTIE_WEB_DEPS}/include)
target_link_libraries(PkgConfig::GAME_DEPS INTERFACE ${LAOTIE_WEB_DEPS}/lib/libsqlite3.a)

add_library(laotie_web_vorbis INTERFACE)
target_include_directories(laotie_web_vorbis INTERFACE ${LAOTIE_WEB_DEPS}/include)
target_link_libraries(laotie_web_vorbis INTERFACE
  ${LAOTIE_WEB_DEPS}/lib/libvorbis.a ${LAOTIE_WEB_DEPS}/lib/libogg.a)
