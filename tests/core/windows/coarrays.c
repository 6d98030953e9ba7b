/* Stands in for the coarray library. */
#include <stdint.h>
#include <stdio.h>

void for_rtl_ZUNO_INIT(int64_t first, int64_t* second, void (*report)(int32_t, int32_t, ...)) {
  report(14, 2, (int)first, (int)*second);
}

void for_rtl_ZUNO_FINALIZE(void) { fputs("finalized\n", stderr); }
