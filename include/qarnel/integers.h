/* Integer intrinsics by kind: b_, h_, i_ and k_ are INTEGER(1), (2), (4) and (8). Bits outside the kind
   read as 0 and cannot be set. The few checks report through errno. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ABS, DIM and SIGN wrap where the result does not fit. */
int8_t b_abs(const int8_t* x);
int16_t h_abs(const int16_t* x);
int32_t i_abs(const int32_t* x);
int64_t k_abs(const int64_t* x);

int8_t b_dim(const int8_t* x, const int8_t* y);
int16_t h_dim(const int16_t* x, const int16_t* y);
int32_t i_dim(const int32_t* x, const int32_t* y);
int64_t k_dim(const int64_t* x, const int64_t* y);

int8_t b_sign(const int8_t* x, const int8_t* y);
int16_t h_sign(const int16_t* x, const int16_t* y);
int32_t i_sign(const int32_t* x, const int32_t* y);
int64_t k_sign(const int64_t* x, const int64_t* y);

/* MOD: a zero divisor raises the integer divide exception, as a division does. */
int8_t b_mod(const int8_t* x, const int8_t* y);
int16_t h_mod(const int16_t* x, const int16_t* y);
int32_t i_mod(const int32_t* x, const int32_t* y);
int64_t k_mod(const int64_t* x, const int64_t* y);

int8_t b_iand(const int8_t* x, const int8_t* y);
int16_t h_iand(const int16_t* x, const int16_t* y);
int32_t i_iand(const int32_t* x, const int32_t* y);
int64_t k_iand(const int64_t* x, const int64_t* y);

int8_t b_ieor(const int8_t* x, const int8_t* y);
int16_t h_ieor(const int16_t* x, const int16_t* y);
int32_t i_ieor(const int32_t* x, const int32_t* y);
int64_t k_ieor(const int64_t* x, const int64_t* y);

int8_t b_ior(const int8_t* x, const int8_t* y);
int16_t h_ior(const int16_t* x, const int16_t* y);
int32_t i_ior(const int32_t* x, const int32_t* y);
int64_t k_ior(const int64_t* x, const int64_t* y);

int8_t b_not(const int8_t* x);
int16_t h_not(const int16_t* x);
int32_t i_not(const int32_t* x);
int64_t k_not(const int64_t* x);

/* BTEST (true is 1) and IBSET: 0 and EDOM for a negative pos, 0 and ERANGE for one above 64. */
int8_t b_btest(const int8_t* i, const int8_t* pos);
int16_t h_btest(const int16_t* i, const int16_t* pos);
int32_t i_btest(const int32_t* i, const int32_t* pos);
int64_t k_btest(const int64_t* i, const int64_t* pos);
int8_t b_ibset(const int8_t* i, const int8_t* pos);
int16_t h_ibset(const int16_t* i, const int16_t* pos);
int32_t i_ibset(const int32_t* i, const int32_t* pos);
int64_t k_ibset(const int64_t* i, const int64_t* pos);

/* IBCLR: only b_ibclr checks. It gives i, with EINVAL for a null pos and EDOM for a negative one. */
int8_t b_ibclr(const int8_t* i, const int8_t* pos);
int16_t h_ibclr(const int16_t* i, const int16_t* pos);
int32_t i_ibclr(const int32_t* i, const int32_t* pos);
int64_t k_ibclr(const int64_t* i, const int64_t* pos);

/* IBITS: 0 and EDOM for a negative pos or a len below 1. b_ibits leaves errno alone. */
int8_t b_ibits(const int8_t* i, const int8_t* pos, const int8_t* len);
int8_t f_ibits1(const int8_t* i, const int8_t* pos, const int8_t* len);
int16_t f_ibits2(const int16_t* i, const int16_t* pos, const int16_t* len);
int64_t k_ibits(const int64_t* i, const int64_t* pos, const int64_t* len);

int8_t b_ishft(const int8_t* i, const int8_t* shift);
int16_t h_ishft(const int16_t* i, const int16_t* shift);
int32_t i_ishft(const int32_t* i, const int32_t* shift);
int64_t k_ishft(const int64_t* i, const int64_t* shift);

/* ISHFTC: only the low 32 bits of size count. */
int8_t b_ishftc(const int8_t* i, const int8_t* shift, const int8_t* size);
int16_t h_ishftc(const int16_t* i, const int16_t* shift, const int16_t* size);
int32_t i_ishftc(const int32_t* i, const int32_t* shift, const int32_t* size);
int64_t k_ishftc(const int64_t* i, const int64_t* shift, const int64_t* size);

#ifdef __cplusplus
}
#endif
