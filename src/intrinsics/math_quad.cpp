// The math entry points for REAL(16).
#include <utility>

#include "intrinsics/math_forms.h"
#include "quon/quad.h"
#include "quon/quon.h"

using namespace qarnel;
using namespace qarnel::quon;

namespace {

// The comparison is false when either operand is NaN, so the subtraction runs and the NaN reaches
// the result. The REAL(4) and REAL(8) version in math_real.cpp returns 0 in that case.
for_real16 positive_difference(for_real16 x, for_real16 y) {
  return pack(unpack(x) < unpack(y) ? 0 : unpack(x) - unpack(y));
}

// Copies the sign bit itself, so a negative zero in b counts as negative: 3 with -0 gives -3. The
// version in math_real.cpp compares b with 0 and would give 3.
for_real16 transfer_sign(for_real16 a, for_real16 b) {
  return pack(__builtin_copysignf128(unpack(a), unpack(b)));
}

// quon_powiq takes a 32-bit exponent, so a larger one must not be narrowed for it. From 2147483648
// upwards, and below -2147483648, the exponent is converted to REAL(16), which is exact, and goes
// to quon_powq.
for_real16 whole_power(for_real16 x, int64_t n) {
  return std::in_range<int32_t>(n) ? quon_powiq(x, static_cast<int32_t>(n)) : quon_powq(x, pack(n));
}

}  // namespace

// Each row computes its value before storing it, so the result may share its address with an
// operand. The dim and sign rows need helpers of their own because for_real16 has to be unpacked
// to Quad for comparison and arithmetic.
STORES_1(for_real16, for_q_acos_a, quon_acosq)
STORES_1(for_real16, for_q_acosd_a, quon_acosdq)
STORES_1(for_real16, for_q_acosh_a, quon_acoshq)
STORES_1(for_real16, for_q_asin_a, quon_asinq)
STORES_1(for_real16, for_q_asind_a, quon_asindq)
STORES_1(for_real16, for_q_asinh_a, quon_asinhq)
STORES_1(for_real16, for_q_atan_a, quon_atanq)
STORES_1(for_real16, for_q_atand_a, quon_atandq)
STORES_1(for_real16, for_q_atanh_a, quon_atanhq)
STORES_1(for_real16, for_q_cbrt_a, quon_cbrtq)
STORES_1(for_real16, for_q_cosd_a, quon_cosdq)
STORES_1(for_real16, for_q_erf_a, quon_erfq)
STORES_1(for_real16, for_q_erfc_a, quon_erfcq)
STORES_1(for_real16, for_q_sind_a, quon_sindq)
STORES_1(for_real16, for_q_tand_a, quon_tandq)
STORES_1(for_real16, for_q_cosh_a, quon_coshq)
STORES_1(for_real16, for_q_sinh_a, quon_sinhq)
STORES_1(for_real16, for_q_tanh_a, quon_tanhq)
STORES_1(for_real16, for_q_cos_a, quon_cosq)
STORES_1(for_real16, for_q_exp_a, quon_expq)
STORES_1(for_real16, for_q_exp10_a, quon_exp10q)
STORES_1(for_real16, for_q_log_a, quon_logq)
STORES_1(for_real16, for_q_log10_a, quon_log10q)
STORES_1(for_real16, for_q_sin_a, quon_sinq)
STORES_1(for_real16, for_q_tan_a, quon_tanq)
STORES_1(for_real16, for_q_sqrt_a, quon_sqrtq)
STORES_1(for_real16, for_q_exp2_a, quon_exp2q)
STORES_1(for_real16, for_q_log2_a, quon_log2q)
STORES_1(for_real16, for_q_ceil_a, quon_ceilq)
STORES_1(for_real16, for_q_floor_a, quon_floorq)
STORES_1(for_real16, for_q_gamma_a, quon_gammaq)
STORES_1(for_real16, for_q_besj0_a, quon_j0q)
STORES_1(for_real16, for_q_besj1_a, quon_j1q)
STORES_1(for_real16, for_q_besy0_a, quon_y0q)
STORES_1(for_real16, for_q_besy1_a, quon_y1q)
STORES_1(for_real16, for_q_cotan_a, quon_cotq)
STORES_1(for_real16, for_q_cotand_a, quon_cotdq)
STORES_1(for_real16, for_q_abs_a, quon_fabsq)
STORES_1(for_real16, for_q_fabs_a, quon_fabsq)
STORES_2(for_real16, for_q_atan2_a, quon_atan2q)
STORES_2(for_real16, for_q_mod_a, quon_fmodq)
STORES_2(for_real16, for_q_fmod_a, quon_fmodq)
STORES_2(for_real16, for_q_pow_a, quon_powq)
STORES_2(for_real16, for_q_atan2d_a, quon_atand2q)
STORES_2(for_real16, for_q_dim_a, positive_difference)
STORES_2(for_real16, for_q_sign_a, transfer_sign)

for_real16* for_q_prod_a(for_real16* result, const double* x, const double* y) {
  // Both factors are widened before the multiplication, which makes the product exact: two 53-bit
  // significands need at most 106 of the 113 bits available. Multiplied as doubles, 1e200 by 1e200
  // would already overflow.
  return store(result, pack(Quad{*x} * Quad{*y}));
}

// Returns two results: the fraction through the first pointer, and the exponent, which quon_frexpq
// writes through the third.
for_real16* for_q_frexp_a(for_real16* fraction, const for_real16* x, int32_t* exponent) {
  return store(fraction, quon_frexpq(*x, exponent));
}

// Both forms of a function of a REAL(16) and an integer.
#define INTEGER_SECOND(Integer, name_a, name_av, function)                        \
  for_real16* name_av(for_real16* result, const for_real16* x, Integer n) {       \
    return store(result, function(*x, n));                                        \
  }                                                                               \
  for_real16* name_a(for_real16* result, const for_real16* x, const Integer* n) { \
    return name_av(result, x, *n);                                                \
  }

// The same pair of forms with the integer as the first operand. The form taking the integer by
// value does the work and the other one only loads it.
#define INTEGER_FIRST(name_a, name_av, function)                                  \
  for_real16* name_av(for_real16* result, int32_t n, const for_real16* x) {       \
    return store(result, function(n, *x));                                        \
  }                                                                               \
  for_real16* name_a(for_real16* result, const int32_t* n, const for_real16* x) { \
    return name_av(result, *n, x);                                                \
  }

// The name of the form that takes the integer by address comes first in each row. Swapping the two
// names would still define both functions, but with each other's signatures.
INTEGER_SECOND(int32_t, for_q_ldexp_a, for_q_ldexp_av, quon_ldexpq)
INTEGER_SECOND(int32_t, for_q_ipow_a, for_q_ipow_av, quon_powiq)
INTEGER_SECOND(int64_t, for_q_kpow_a, for_q_kpow_av, whole_power)
INTEGER_FIRST(for_q_besjn_a, for_q_besjn_av, quon_jnq)
INTEGER_FIRST(for_q_besyn_a, for_q_besyn_av, quon_ynq)
