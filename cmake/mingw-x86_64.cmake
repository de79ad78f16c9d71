# The same program for 64-bit Windows. Used to run the Windows tests under a 64-bit Wine on hosts
# whose kernel cannot execute 32-bit Linux code (the 32-bit Wine loader needs that).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
