/* Stands in for a C run-time that is not the library's own. */
#include <stdint.h>
#include <windows.h>

const char* setlocale(int category, const char* locale) { return category && locale ? "host" : 0; }

intptr_t signal(int number, intptr_t handler) { return number + handler; }

int _write(int descriptor, const char* bytes, unsigned count) {
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes, count, &(DWORD){0}, NULL);
  return descriptor == 1 ? (int)count : -1;
}
