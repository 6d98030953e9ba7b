// The math entry points for the COMPLEX kinds.
#include "intrinsics/math_forms.h"
#include "quon/quad.h"
#include "quon/quon.h"

using namespace qarnel;
using namespace qarnel::quon;

namespace {

// Subtracting from 0 instead of negating keeps a zero imaginary part positive: in the default
// rounding mode 0 - 0 is +0, where negation would give -0.
template <class Complex>
Complex conjugate(Complex z) {
  return {z.re, 0 - z.im};
}

// As a non-template this overload wins for COMPLEX(16), whose parts must be unpacked before any
// arithmetic. It negates, so an imaginary part of +0 becomes -0, unlike in the template.
for_complex32 conjugate(for_complex32 z) { return {z.re, pack(-unpack(z.im))}; }
// Gives the magnitude as a complex number with a zero imaginary part, so 3+4i becomes 5+0i.
// for_q_cqabs_a stores the same magnitude as a plain real.
for_complex32 complex_abs(for_complex32 z) { return {quon_cabsq(z), pack(0)}; }

}  // namespace

// In these rows the function's value is complete before it is stored, so the result may overwrite
// the operand. The name conjugate is resolved by the operand's type in each row.
STORES_1(for_complex8, for_c_cos_a, quon_ccosf)
STORES_1(for_complex8, for_c_exp_a, quon_cexpf)
STORES_1(for_complex8, for_c_exp10_a, quon_cexp10f)
STORES_1(for_complex8, for_c_log_a, quon_clogf)
STORES_1(for_complex8, for_c_log10_a, quon_clog10f)
STORES_1(for_complex8, for_c_sin_a, quon_csinf)
STORES_1(for_complex8, for_c_tan_a, quon_ctanf)
STORES_1(for_complex8, for_c_sqrt_a, quon_csqrtf)
STORES_1(for_complex8, for_c_conjg_a, conjugate)

for_complex8 for_c_cos_v(for_complex8 z) { return quon_ccosf(z); }
for_complex8 for_c_exp_v(for_complex8 z) { return quon_cexpf(z); }

// The two rows ending in _v have the same form as the others: they take an address and store
// through the result pointer, whereas for_c_cos_v and for_c_exp_v take and return values.
STORES_1(for_complex16, for_cd_cos_a, quon_ccos)
STORES_1(for_complex16, for_cd_exp_a, quon_cexp)
STORES_1(for_complex16, for_cd_exp10_a, quon_cexp10)
STORES_1(for_complex16, for_cd_log_a, quon_clog)
STORES_1(for_complex16, for_cd_log10_a, quon_clog10)
STORES_1(for_complex16, for_cd_sin_a, quon_csin)
STORES_1(for_complex16, for_cd_tan_a, quon_ctan)
STORES_1(for_complex16, for_cd_sqrt_a, quon_csqrt)
STORES_1(for_complex16, for_cd_conjg_a, conjugate)
STORES_1(for_complex16, for_cd_cos_v, quon_ccos)
STORES_1(for_complex16, for_cd_exp_v, quon_cexp)

STORES_1(for_complex32, for_cq_cosh_a, quon_ccoshq)
STORES_1(for_complex32, for_cq_sinh_a, quon_csinhq)
STORES_1(for_complex32, for_cq_tanh_a, quon_ctanhq)
STORES_1(for_complex32, for_cq_cos_a, quon_ccosq)
STORES_1(for_complex32, for_cq_exp_a, quon_cexpq)
STORES_1(for_complex32, for_cq_exp10_a, quon_cexp10q)
STORES_1(for_complex32, for_cq_log_a, quon_clogq)
STORES_1(for_complex32, for_cq_log10_a, quon_clog10q)
STORES_1(for_complex32, for_cq_sin_a, quon_csinq)
STORES_1(for_complex32, for_cq_tan_a, quon_ctanq)
STORES_1(for_complex32, for_cq_sqrt_a, quon_csqrtq)
STORES_1(for_complex32, for_cq_abs_a, complex_abs)
STORES_1(for_complex32, for_cq_conjg_a, conjugate)
STORES_1(for_complex32, for_cq_conjg_v, conjugate)
STORES_2(for_complex32, for_cq_pow_a, quon_cpowq)

for_complex32* for_cq_kpow_av(for_complex32* result, const for_complex32* z, int64_t n) {
  // The exponent becomes the complex number n+0i. Its conversion is exact, since the 113-bit
  // significand of REAL(16) holds every 64-bit integer.
  return store(result, quon_cpowq(*z, {pack(n), pack(0)}));
}

for_complex32* for_cq_ipow_av(for_complex32* result, const for_complex32* z, int32_t n) {
  return for_cq_kpow_av(result, z, n);
}

float for_r_cabs_a(const for_complex8* z) { return quon_cabsf(*z); }
float for_r_creal_a(const for_complex8* z) { return z->re; }
float for_r_creal_v(for_complex8 z) { return z.re; }
float for_r_cimag_a(const for_complex8* z) { return z->im; }

double for_d_cabs_a(const for_complex16* z) { return quon_cabs(*z); }
double for_d_cdabs_a(const for_complex16* z) { return quon_cabs(*z); }
double for_d_creal_a(const for_complex16* z) { return z->re; }
// Takes an address like for_d_creal_a, although for_r_creal_v with the same suffix takes its
// operand by value.
double for_d_creal_v(const for_complex16* z) { return z->re; }
double for_d_cdimag_a(const for_complex16* z) { return z->im; }

for_real16* for_q_cqabs_a(for_real16* result, const for_complex32* z) {
  return store(result, quon_cabsq(*z));
}
for_real16* for_q_cqreal_a(for_real16* result, const for_complex32* z) { return store(result, z->re); }
for_real16* for_q_cqreal_v(for_real16* result, const for_complex32* z) { return store(result, z->re); }
for_real16* for_q_cqimag_a(for_real16* result, const for_complex32* z) { return store(result, z->im); }
for_real16* for_q_cqimag_v(for_real16* result, const for_complex32* z) { return store(result, z->im); }
