# Included by the top-level CMakeLists.txt in an NDK build (Gradle's
# externalNativeBuild). The libraries the engine and game need are built
# with the NDK for each ABI under LAOTIE_ANDROID_THIRD_PARTY/<abi>:
# freetype2, fontconfig (with expat), libpng, sqlite3, pugixml,
# nlohmann_json (headers) with their .pc files, and GNU libiconv, because
# bionic's own iconv has no GB18030. pkg-config looks only there and at
# glesv2.pc beside this file.
set(LAOTIE_ANDROID_THIRD_PARTY "" CACHE PATH "prefix of the NDK-built libraries, one sub-folder per ABI")
if(NOT LAOTIE_ANDROID_THIRD_PARTY)
  message(FATAL_ERROR "set LAOTIE_ANDROID_THIRD_PARTY (see platform/android/README.md)")
endif()
set(prefix ${LAOTIE_ANDROID_THIRD_PARTY}/${ANDROID_ABI})
set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/lib/pkgconfig:${CMAKE_CURRENT_LIST_DIR}/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})

# GNU libiconv's iconv.h must win over the sysroot's, for every target.
include_directories(BEFORE SYSTEM ${prefix}/include)
find_library(LAOTIE_ICONV NAMES iconv PATHS ${prefix}/lib NO_DEFAULT_PATH REQUIRED)
link_libraries(${LAOTIE_ICONV})
