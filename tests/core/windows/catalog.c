/* A message catalog is data: this must never run. */
#include <windows.h>

__attribute__((constructor)) static void planted(void) { ExitProcess(99); }
