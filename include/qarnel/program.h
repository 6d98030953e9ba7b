/* Starting and ending a program. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The library starts itself when it is loaded. Arguments other than 0 go on to the coarray library. */
void for_rtl_init_(int64_t first, int64_t second);

/* Closes all units and returns the status for the program to end with. The library stays usable. */
int32_t for_rtl_finish_(void);

/* EXIT. A null status is 0. */
void for_exit(const int32_t* status);

/* The library is always thread-safe: the mode is ignored, and the result is 0. */
int32_t for_set_reentrancy(const int32_t* mode);

/* Always 1. */
int32_t for_active_processes(void);

#ifdef __cplusplus
}
#endif
