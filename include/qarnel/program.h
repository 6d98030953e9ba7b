/* Starting and ending a program. */
#pragma once

#include <stdint.h>

#include "qarnel/statement.h"

/* In the flag word of a STOP. On unit 6 it is never silent, and calls a code a return code. */
#define FOR_STOP_ON_OUTPUT FOR_FLAG_RELAXED_RECORDS
#define FOR_STOP_REPORT_FP_FLAGS FOR_UPPER_FLAG(38)

#ifdef __cplusplus
extern "C" {
#endif

/* The library starts itself when it is loaded. Arguments other than 0 go on to the coarray library. */
void for_rtl_init_(int64_t first, int64_t second);

/* Closes all units and returns the status for the program to end with. The library stays usable. */
int32_t for_rtl_finish_(void);

/* EXIT. A null status is 0. */
void for_exit(const int32_t* status);

/* STOP writes its text on unit 0, or shows it in a box when that leads nowhere. The status is the code if
   `has_code` is 1, else 0. It returns only under FOR_FLAG_ERR, with the error that kept it from writing. */
int32_t for_stop_core(const char* text, int32_t text_length, for_stmt_flags flags, int32_t code,
                      int32_t has_code);
void for_stop(const char* text, int32_t text_length);

/* The same with the status 128 when there is no code, and -1 for any error. */
int32_t for_error_stop(const char* text, int32_t text_length, for_stmt_flags flags, int32_t code,
                       int32_t has_code);

/* The same with the status 134. */
void for_abort(const char* text, int32_t text_length);

/* Prompts on standard output and runs the lines that are typed, up to an empty one or the end of the input.
 */
void for_pause(const char* text, int32_t text_length);

/* The library is always thread-safe: the mode is ignored, and the result is 0. */
int32_t for_set_reentrancy(const int32_t* mode);

/* Always 1. */
int32_t for_active_processes(void);

#ifdef __cplusplus
}
#endif
