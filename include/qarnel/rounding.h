/* AINT, ANINT, NINT, INT, CEILING and FLOOR. None depends on the rounding mode; halves go away from zero.

   An integer result out of range is the least value of its type. INTEGER(1) and (2) results of NINT and INT
   are returned, and tested for range, as INTEGER(4): the caller keeps the low bytes. */
#pragma once

#include <stdint.h>

#include "qarnel/real16.h"

#ifdef __cplusplus
extern "C" {
#endif

/* AINT and ANINT. A zero result has the sign of the argument. */
float r_int(const float* x);
float r_int_val(float x);
double d_int(const double* x);
double d_int_val(double x);
for_real16 f_lqint(const for_real16* x);
for_real16 a_intq(const for_real16* x);
float r_nint(const float* x);
float f_lanint_val(float x);
double d_nint(const double* x);
double f_ldnint_val(double x);
for_real16 f_lqnint(const for_real16* x);
for_real16 a_nintq(const for_real16* x);

/* NINT. f_qnint also stores its result. */
int32_t b_nint(const float* x);
int32_t h_nint(const float* x);
int32_t i_nint(const float* x);
int64_t k_nint(const float* x);
int32_t b_dnnt(const double* x);
int32_t h_dnnt(const double* x);
int32_t i_dnnt(const double* x);
int64_t k_dnnt(const double* x);
int32_t h_iqnint(const for_real16* x);
int32_t i_iqnint(const for_real16* x);
int64_t k_iqnint(const for_real16* x);
int32_t f_qnint(int32_t* result, const for_real16* x);

/* INT. */
int32_t for_h_qint_a(const for_real16* x);
int32_t for_i_qint_a(const for_real16* x);
int64_t for_k_qint_a(const for_real16* x);

/* CEILING and FLOOR. A NaN counts as out of range, except that it gives an INTEGER(2) zero. */
int16_t for_ceilh4_v(float x);
int32_t for_ceil4_v(float x);
int64_t for_ceilk4_v(float x);
int16_t for_ceilh8_v(double x);
int32_t for_ceil8_v(double x);
int64_t for_ceilk8_v(double x);
int16_t for_floorh4_v(float x);
int32_t for_floor4_v(float x);
int64_t for_floork4_v(float x);
int16_t for_floorh8_v(double x);
int32_t for_floor8_v(double x);
int64_t for_floork8_v(double x);

#ifdef __cplusplus
}
#endif
