/* Asking about run-time errors, and reporting them. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ERRSNS: stores the words of the last I/O error that are asked for (any may be null) and clears all. */
void for_errsns(int32_t* io_err, int32_t* sys_err, int32_t* stat, int32_t* unit, int32_t* cond);
void for_errsns_w(int16_t* io_err, int16_t* sys_err, int16_t* stat, int16_t* unit, int16_t* cond);

/* Sets those words, and returns the last. */
int32_t for_errsns_load(int32_t io_err, int32_t sys_err, int32_t stat, int32_t unit, int32_t cond);

/* GERROR gives the text of the last error, and PERROR writes it on unit 0 behind a prefix. */
void for_gerror_(char* text, int32_t text_length);
void for_perror_(const char* prefix, int32_t prefix_length);

/* The text of a message. Its conversions decide how many fill-ins are taken. */
void for_errmsg(int32_t number, char* text, int64_t text_length, ...);

/* Reports a printf text of the caller's. The top six bits of the code choose how: 0 to 4 are the severities
   from none to severe, and 5 to 8 the first four again with a traceback. Returns 0, or 41. */
int32_t for_emit_diagnostic(int32_t code, const char* format, int32_t format_length, ...);

/* Reports the use of an undefined variable, and ends the program. */
void for__rtc_uninit_use(const char* variable);

/* Prints the text and a traceback, from the exception if one is given. Returns, with the status 0 or 41,
   when the exit code is -1; else ends the program with it. Every pointer may be null. */
void TRACEBACKQQ(const char* text, const int32_t* exit_code, int32_t* status, void* const* exception,
                 int32_t text_length);

#ifdef __cplusplus
}
#endif
