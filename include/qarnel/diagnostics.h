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

#ifdef __cplusplus
}
#endif
