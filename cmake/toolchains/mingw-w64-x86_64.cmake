# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread
# model, so std::thread and std::mutex work) and runs what it builds under
# wine. Use with -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake.
#
# Libraries built for Windows (GoogleTest, GeographicLib, expat, zlib, libzip,
# Qt) live in a cache folder outside the source tree,
# ${VIALTREX_CACHE:-$HOME/.cache/vialtrex}; its gtest-mingw,
# geographiclib-mingw, expat-mingw, zlib-mingw, libzip-mingw and qt6-mingw folders are
# searched like the MinGW sysroot (scripts/build-*-mingw.sh fill them).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VIALTREX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VIALTREX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VIALTREX_MINGW_TRIPLE}-g++-posix)
# The "-posix" suffix hides the tool prefix from CMake's own guess.
set(CMAKE_RC_COMPILER ${VIALTREX_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VIALTREX_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VIALTREX_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${VIALTREX_MINGW_TRIPLE}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${VIALTREX_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

# By default libgcc, libstdc++ and libwinpthread go into each .exe, so
# nothing beside it has to be shipped or found on PATH under wine. A
# program that loads DLLs built with the shared runtime (Qt) sets
# VIALTREX_MINGW_STATIC_RUNTIME=OFF, so that one runtime serves them all.
option(VIALTREX_MINGW_STATIC_RUNTIME "Link the MinGW runtime into each .exe" ON)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIALTREX_MINGW_STATIC_RUNTIME)
if(VIALTREX_MINGW_STATIC_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

if(DEFINED ENV{VIALTREX_CACHE} AND NOT "$ENV{VIALTREX_CACHE}" STREQUAL "")
  set(VIALTREX_CACHE "$ENV{VIALTREX_CACHE}")
else()
  set(VIALTREX_CACHE "$ENV{HOME}/.cache/vialtrex")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${VIALTREX_MINGW_TRIPLE})
set(VIALTREX_MINGW_PKG_CONFIG_DIRS /usr/${VIALTREX_MINGW_TRIPLE}/lib/pkgconfig)
foreach(prefix IN ITEMS gtest-mingw geographiclib-mingw expat-mingw zlib-mingw libzip-mingw
                       qt6-mingw)
  if(EXISTS "${VIALTREX_CACHE}/${prefix}")
    list(APPEND CMAKE_FIND_ROOT_PATH "${VIALTREX_CACHE}/${prefix}")
    list(APPEND VIALTREX_MINGW_PKG_CONFIG_DIRS "${VIALTREX_CACHE}/${prefix}/lib/pkgconfig")
  endif()
endforeach()
# pkg-config reads the Windows libraries' .pc files only, never the build
# machine's.
list(JOIN VIALTREX_MINGW_PKG_CONFIG_DIRS ":" VIALTREX_MINGW_PKG_CONFIG_LIBDIR)
set(ENV{PKG_CONFIG_LIBDIR} "${VIALTREX_MINGW_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_PATH} "")

# Qt for Windows (scripts/build-qt-mingw.sh) runs Debian's own moc, rcc
# and uic, of the same version.
if(EXISTS "${VIALTREX_CACHE}/qt6-mingw" AND NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine, whose tools run")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake
      CACHE PATH "CMake packages of QT_HOST_PATH")
endif()

# Tools (moc, wine, python) come from the build machine; headers, libraries
# and CMake packages only from the Windows roots above, never from /usr.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest and gtest_discover_tests start the test programs through wine.
# scripts/wine-env.sh prepares the prefix and keeps a wineserver running;
# without it the first test pays for creating ~/.wine.
find_program(VIALTREX_WINE NAMES wine wine64)
if(VIALTREX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VIALTREX_WINE}")
endif()
