set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_DLLTOOL x86_64-w64-mingw32-dlltool)
# Debian's Wine starts without its preloader, so the kernel may lay the heap over the page that Wine must map
# at 0x7ffe0000; the process then ends at once, with status 1 and not a word, about once in 8,000 starts. With
# the layout fixed the heap lies just past the loader, every time. Processes that Wine starts inherit it. A
# machine that does not let a process fix its layout runs Wine as it is.
execute_process(COMMAND setarch -R true RESULT_VARIABLE layout_not_fixed OUTPUT_QUIET ERROR_QUIET)
if(layout_not_fixed)
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR setarch -R wine)
endif()
