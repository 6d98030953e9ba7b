/* INUM to QNUM: the value of a text, read as one formatted input field. Blank text is 0. Text that is
   malformed or out of range is severe error 545 for an integer and 547 for a real. */
#pragma once

#include <stdint.h>

#include "qarnel/real16.h"

#ifdef __cplusplus
extern "C" {
#endif

int16_t for_inum(const char* text, int32_t length);
int32_t for_jnum(const char* text, int32_t length);
int64_t for_knum(const char* text, int32_t length);
float for_rnum(const char* text, int32_t length);
double for_dnum(const char* text, int32_t length);
for_real16 for_qnum(const char* text, int32_t length);

#ifdef __cplusplus
}
#endif
