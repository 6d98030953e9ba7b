/* The functions of libquon.dll. Each means what its namesake in C does. Beyond those: a final d says that
 * angles are in degrees, cot is 1/tan, and nint rounds halves away from zero. Errors show in the result and
 * the exception flags; errno is not part of the contract.
 *
 * The names are the C library's: use this header in place of <math.h>, <complex.h> and <fenv.h>, and compile
 * with -fno-builtin. */
#pragma once

#include <stdint.h>

#include "qarnel/complex.h"
#include "qarnel/real16.h"

/* The library's own sources know the functions under a prefix. */
#ifndef QUON
#define QUON(name) name
#define QUON_QUAD(name) __##name
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef double quon_unary_real8(double);
typedef double quon_binary_real8(double, double);
typedef float quon_unary_real4(float);
typedef float quon_binary_real4(float, float);
typedef for_real16 quon_unary_real16(for_real16);
typedef for_real16 quon_binary_real16(for_real16, for_real16);
typedef for_complex8 quon_unary_complex8(for_complex8);
typedef for_complex16 quon_unary_complex16(for_complex16);
typedef for_complex32 quon_unary_complex32(for_complex32);
typedef for_complex32 quon_binary_complex32(for_complex32, for_complex32);

quon_unary_real8 QUON(acos), QUON(acosd), QUON(acosh), QUON(asin), QUON(asind), QUON(asinh), QUON(atan),
    QUON(atand), QUON(atanh), QUON(cbrt), QUON(cos), QUON(cosd), QUON(cosh), QUON(cot), QUON(cotd), QUON(erf),
    QUON(erfc), QUON(exp), QUON(exp10), QUON(j0), QUON(j1), QUON(log), QUON(log10), QUON(rint), QUON(sin),
    QUON(sind), QUON(sinh), QUON(tan), QUON(tand), QUON(tanh), QUON(trunc), QUON(y0), QUON(y1);
quon_binary_real8 QUON(atan2), QUON(fmod), QUON(nextafter), QUON(pow), QUON(remainder);
double QUON(frexp)(double x, int32_t* exponent);
double QUON(ldexp)(double x, int32_t exponent);
double QUON(scalbn)(double x, int32_t exponent);
double QUON(jn)(int32_t order, double x);
double QUON(yn)(int32_t order, double x);
/* What the result cannot hold gives its least value and raises invalid. */
int32_t QUON(lround)(double x);
int64_t QUON(llround)(double x);

quon_unary_real4 QUON(acosf), QUON(acosdf), QUON(acoshf), QUON(asinf), QUON(asindf), QUON(asinhf),
    QUON(atanf), QUON(atandf), QUON(atanhf), QUON(cbrtf), QUON(cosf), QUON(cosdf), QUON(coshf), QUON(cotf),
    QUON(cotdf), QUON(erff), QUON(erfcf), QUON(expf), QUON(exp10f), QUON(j0f), QUON(j1f), QUON(logf),
    QUON(log10f), QUON(rintf), QUON(sinf), QUON(sindf), QUON(sinhf), QUON(tanf), QUON(tandf), QUON(tanhf),
    QUON(truncf), QUON(y0f), QUON(y1f);
quon_binary_real4 QUON(atan2f), QUON(fmodf), QUON(nextafterf), QUON(powf), QUON(remainderf);
float QUON(frexpf)(float x, int32_t* exponent);
float QUON(scalbnf)(float x, int32_t exponent);
float QUON(jnf)(int32_t order, float x);
float QUON(ynf)(int32_t order, float x);
int32_t QUON(lroundf)(float x);
int64_t QUON(llroundf)(float x);

quon_unary_real16 QUON_QUAD(acosq), QUON_QUAD(acosdq), QUON_QUAD(acoshq), QUON_QUAD(asinq), QUON_QUAD(asindq),
    QUON_QUAD(asinhq), QUON_QUAD(atanq), QUON_QUAD(atandq), QUON_QUAD(atanhq), QUON_QUAD(cbrtq),
    QUON_QUAD(ceilq), QUON_QUAD(cosq), QUON_QUAD(cosdq), QUON_QUAD(coshq), QUON_QUAD(cotq), QUON_QUAD(cotdq),
    QUON_QUAD(erfq), QUON_QUAD(erfcq), QUON_QUAD(expq), QUON_QUAD(exp10q), QUON_QUAD(exp2q), QUON_QUAD(fabsq),
    QUON_QUAD(floorq), QUON_QUAD(gammaq), QUON_QUAD(j0q), QUON_QUAD(j1q), QUON_QUAD(logq), QUON_QUAD(log10q),
    QUON_QUAD(log2q), QUON_QUAD(nintq), QUON_QUAD(rintq), QUON_QUAD(sinq), QUON_QUAD(sindq), QUON_QUAD(sinhq),
    QUON_QUAD(sqrtq), QUON_QUAD(tanq), QUON_QUAD(tandq), QUON_QUAD(tanhq), QUON_QUAD(truncq), QUON_QUAD(y0q),
    QUON_QUAD(y1q);
quon_binary_real16 QUON_QUAD(atan2q), QUON_QUAD(atand2q), QUON_QUAD(fmodq), QUON_QUAD(nextafterq),
    QUON_QUAD(powq), QUON_QUAD(remainderq);
for_real16 QUON_QUAD(frexpq)(for_real16 x, int32_t* exponent);
for_real16 QUON_QUAD(ldexpq)(for_real16 x, int32_t exponent);
for_real16 QUON_QUAD(scalbnq)(for_real16 x, int32_t exponent);
for_real16 QUON_QUAD(powiq)(for_real16 x, int32_t exponent);
for_real16 QUON_QUAD(jnq)(int32_t order, for_real16 x);
for_real16 QUON_QUAD(ynq)(int32_t order, for_real16 x);

quon_unary_complex8 QUON(ccosf), QUON(cexpf), QUON(cexp10f), QUON(clogf), QUON(clog10f), QUON(csinf),
    QUON(csqrtf), QUON(ctanf);
float QUON(cabsf)(for_complex8 z);

quon_unary_complex16 QUON(ccos), QUON(cexp), QUON(cexp10), QUON(clog), QUON(clog10), QUON(csin), QUON(csqrt),
    QUON(ctan);
double QUON(cabs)(for_complex16 z);
double QUON(creal)(for_complex16 z);

quon_unary_complex32 QUON_QUAD(ccosq), QUON_QUAD(ccoshq), QUON_QUAD(cexpq), QUON_QUAD(cexp10q),
    QUON_QUAD(clogq), QUON_QUAD(clog10q), QUON_QUAD(csinq), QUON_QUAD(csinhq), QUON_QUAD(csqrtq),
    QUON_QUAD(ctanq), QUON_QUAD(ctanhq);
quon_binary_complex32 QUON_QUAD(cpowq);
for_real16 QUON_QUAD(cabsq)(for_complex32 z);

/* These act on the SSE and the x87 unit alike. Raising an exception whose trap is enabled takes the trap. */
int32_t QUON(fetestexcept)(int32_t exceptions);
int32_t QUON(feclearexcept)(int32_t exceptions);
int32_t QUON(feraiseexcept)(int32_t exceptions);
int32_t QUON(fegetround)(void);
int32_t QUON(fesetround)(int32_t mode);

#ifdef __cplusplus
}
#endif
