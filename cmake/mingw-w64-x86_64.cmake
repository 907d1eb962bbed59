# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the -posix
# compilers: std::thread and std::mutex need the POSIX thread model). Used for
# the Windows libraries and for the program itself; RECIBO_SDK_WINDOWS, when
# set, is searched before the compiler's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_alvo x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_alvo}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_alvo}-g++-posix)
set(CMAKE_RC_COMPILER ${_alvo}-windres)
set(CMAKE_AR ${_alvo}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_alvo}-ranlib CACHE FILEPATH "")

if(DEFINED ENV{RECIBO_SDK_WINDOWS})
  set(RECIBO_SDK_WINDOWS "$ENV{RECIBO_SDK_WINDOWS}")
endif()
set(CMAKE_FIND_ROOT_PATH ${RECIBO_SDK_WINDOWS} /usr/${_alvo})
# Programs run on the build machine; libraries and headers come from Windows.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE FILEPATH "")
