/* Stands in for a C run-time that is not the library's own. */
#include <stdint.h>

const char* setlocale(int category, const char* locale) { return category && locale ? "host" : 0; }

intptr_t signal(int number, intptr_t handler) { return number + handler; }
