/* Stands in for the coarray library. ZUNO_ENDING makes its finalization end the program: "exit" calls EXIT
   with the status 3, and a number is reported as that error. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qarnel/program.h"

static void (*report_error)(int32_t, int32_t, ...);

void for_rtl_ZUNO_INIT(int64_t first, int64_t* second, void (*report)(int32_t, int32_t, ...)) {
  report_error = report;
  report(14, 2, (int)first, (int)*second);
}

void for_rtl_ZUNO_FINALIZE(void) {
  const char* ending = getenv("ZUNO_ENDING");
  fputs("finalized\n", stderr);
  if (!ending) return;
  if (strcmp(ending, "exit") == 0) {
    const int32_t status = 3;
    for_exit(&status);
  }
  report_error(atoi(ending), 0);
}
