# Included by the top-level CMakeLists.txt in an NDK build (Gradle's
# externalNativeBuild). pkg-config looks only at the libraries built for this
# ABI (freetype2, fontconfig, libpng, sqlite3) and at glesv2.pc beside this file.
set(LAOTIE_ANDROID_THIRD_PARTY "" CACHE PATH "prefix of the NDK-built libraries, one sub-folder per ABI")
if(NOT LAOTIE_ANDROID_THIRD_PARTY)
  message(FATAL_ERROR "set LAOTIE_ANDROID_THIRD_PARTY (see platform/android/README.md)")
endif()
set(prefix ${LAOTIE_ANDROID_THIRD_PARTY}/${ANDROID_ABI})
set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/lib/pkgconfig:${CMAKE_CURRENT_LIST_DIR}/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
