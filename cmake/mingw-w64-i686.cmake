# Cross build for 32-bit Windows with Debian's mingw-w64; the programs run under Wine.
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DZANDREL_GUI=OFF -DZANDREL_BENCH=OFF
# scripts/test --ci builds and runs it so; it starts Wine's server before ctest, as a run by
# hand should too (ctest would otherwise wait for Wine's background programs to end).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(triple i686-w64-mingw32)
# The POSIX thread model: GoogleTest needs std::mutex, which the other one lacks. GoogleTest's
# own project enables C too.
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: Wine finds no mingw run-time DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest starts every test program through Wine, in a prefix of the build folder's own, quiet,
# and without the prompts for Mono and Gecko that a new prefix would show.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEARCH=win32 WINEDEBUG=-all
        WINEDLLOVERRIDES=mscoree,mshtml= wine)
