// The REAL(16) and COMPLEX(32) functions, in the form that callers pass them.
#include "quon/quad_library.h"
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

using qarnel::pack;
using qarnel::unpack;

// Built from its two parts rather than as re + im * i, where an infinite im could turn re into
// NaN. The using-declarations above must stay: without them these complex overloads would hide the
// REAL(16) ones of the same name.
ComplexQuad unpack(const for_complex32& z) { return ComplexQuad{unpack(z.re), unpack(z.im)}; }
// The parts are packed one by one with no arithmetic between them, so the sign of a zero part is
// not lost on the way, and csqrtq and clogq use that sign to pick a side of their branch cut.
for_complex32 pack(ComplexQuad z) { return {pack(__real__ z), pack(__imag__ z)}; }

}  // namespace

// Outside [-1, 1] there is no real result and acosq gives NaN, which is packed like any other
// value.
for_real16 quon_acosq(for_real16 x) { return pack(acosq(unpack(x))); }
// The degree functions come from this namespace, not libquadmath. Scaling acosq's result by 180/pi
// would round twice, while here 0.5 gives exactly 60.
for_real16 quon_acosdq(for_real16 x) { return pack(acosdq(unpack(x))); }
for_real16 quon_acoshq(for_real16 x) { return pack(acoshq(unpack(x))); }
for_real16 quon_asinq(for_real16 x) { return pack(asinq(unpack(x))); }
for_real16 quon_asindq(for_real16 x) { return pack(asindq(unpack(x))); }
for_real16 quon_asinhq(for_real16 x) { return pack(asinhq(unpack(x))); }
for_real16 quon_atanq(for_real16 x) { return pack(atanq(unpack(x))); }
for_real16 quon_atandq(for_real16 x) { return pack(atandq(unpack(x))); }
for_real16 quon_atanhq(for_real16 x) { return pack(atanhq(unpack(x))); }
// Takes negative arguments: -8 gives -2, where powq with an exponent of 1/3 would give NaN.
for_real16 quon_cbrtq(for_real16 x) { return pack(cbrtq(unpack(x))); }
for_real16 quon_ceilq(for_real16 x) { return pack(ceilq(unpack(x))); }
for_real16 quon_cosq(for_real16 x) { return pack(cosq(unpack(x))); }
// 60 gives exactly 0.5. Going through cosq could not promise that, as pi/3 has no exact binary
// form.
for_real16 quon_cosdq(for_real16 x) { return pack(cosdq(unpack(x))); }
for_real16 quon_coshq(for_real16 x) { return pack(coshq(unpack(x))); }
for_real16 quon_cotq(for_real16 x) { return pack(cotq(unpack(x))); }
for_real16 quon_cotdq(for_real16 x) { return pack(cotdq(unpack(x))); }
for_real16 quon_erfq(for_real16 x) { return pack(erfq(unpack(x))); }
// Must not become 1 - erfq(x): at x = 10 the result is about 2e-45, far below the spacing of quad
// numbers near 1, so the difference would be 0.
for_real16 quon_erfcq(for_real16 x) { return pack(erfcq(unpack(x))); }
for_real16 quon_expq(for_real16 x) { return pack(expq(unpack(x))); }
for_real16 quon_exp10q(for_real16 x) { return pack(exp10q(unpack(x))); }
for_real16 quon_exp2q(for_real16 x) { return pack(exp2q(unpack(x))); }
for_real16 quon_fabsq(for_real16 x) { return pack(fabsq(unpack(x))); }
for_real16 quon_floorq(for_real16 x) { return pack(floorq(unpack(x))); }
// The gamma function itself, not its logarithm: 5 gives 24.
for_real16 quon_gammaq(for_real16 x) { return pack(tgammaq(unpack(x))); }
for_real16 quon_j0q(for_real16 x) { return pack(j0q(unpack(x))); }
for_real16 quon_j1q(for_real16 x) { return pack(j1q(unpack(x))); }
for_real16 quon_logq(for_real16 x) { return pack(logq(unpack(x))); }
for_real16 quon_log10q(for_real16 x) { return pack(log10q(unpack(x))); }
for_real16 quon_log2q(for_real16 x) { return pack(log2q(unpack(x))); }
// Halves go away from zero whatever the rounding mode: 2.5 gives 3 and -2.5 gives -3.
for_real16 quon_nintq(for_real16 x) { return pack(roundq(unpack(x))); }
// Follows the current rounding mode, unlike nintq: to nearest, 2.5 gives 2.
for_real16 quon_rintq(for_real16 x) { return pack(rintq(unpack(x))); }
for_real16 quon_sinq(for_real16 x) { return pack(sinq(unpack(x))); }
for_real16 quon_sindq(for_real16 x) { return pack(sindq(unpack(x))); }
for_real16 quon_sinhq(for_real16 x) { return pack(sinhq(unpack(x))); }
// Plain sqrtq would compile here too, and differ only in the last place, so a slip would be hard
// to notice.
for_real16 quon_sqrtq(for_real16 x) { return pack(rounded_sqrtq(unpack(x))); }
for_real16 quon_tanq(for_real16 x) { return pack(tanq(unpack(x))); }
for_real16 quon_tandq(for_real16 x) { return pack(tandq(unpack(x))); }
for_real16 quon_tanhq(for_real16 x) { return pack(tanhq(unpack(x))); }
// Drops the fraction, so -2.5 gives -2, where floorq gives -3.
for_real16 quon_truncq(for_real16 x) { return pack(truncq(unpack(x))); }
for_real16 quon_y0q(for_real16 x) { return pack(y0q(unpack(x))); }
for_real16 quon_y1q(for_real16 x) { return pack(y1q(unpack(x))); }

// The ordinate comes first: (1, -1) gives 3 pi / 4, but (-1, 1) gives -pi / 4.
for_real16 quon_atan2q(for_real16 y, for_real16 x) { return pack(atan2q(unpack(y), unpack(x))); }
for_real16 quon_atand2q(for_real16 y, for_real16 x) { return pack(atand2q(unpack(y), unpack(x))); }
// The quotient is cut toward zero, so the result has the sign of x: 5 and 3 give 2.
for_real16 quon_fmodq(for_real16 x, for_real16 y) { return pack(fmodq(unpack(x), unpack(y))); }
for_real16 quon_nextafterq(for_real16 x, for_real16 y) { return pack(nextafterq(unpack(x), unpack(y))); }
for_real16 quon_powq(for_real16 x, for_real16 y) { return pack(powq(unpack(x), unpack(y))); }
// The quotient goes to the nearest whole number, ties to even: 5/3 becomes 2, so 5 and 3 give -1.
for_real16 quon_remainderq(for_real16 x, for_real16 y) { return pack(remainderq(unpack(x), unpack(y))); }
// The fraction is at least 0.5 and below 1 in magnitude, or 0 for 0: 8 gives 0.5 with exponent 4.
// The exponent is written without a null check.
for_real16 quon_frexpq(for_real16 x, std::int32_t* exponent) { return pack(frexpq(unpack(x), exponent)); }
for_real16 quon_ldexpq(for_real16 x, std::int32_t exponent) { return pack(ldexpq(unpack(x), exponent)); }
for_real16 quon_scalbnq(for_real16 x, std::int32_t exponent) { return pack(scalbnq(unpack(x), exponent)); }
// The exponent stays an integer all the way, and is not turned into a quad for powq.
for_real16 quon_powiq(for_real16 x, std::int32_t exponent) { return pack(powiq(unpack(x), exponent)); }
for_real16 quon_jnq(std::int32_t order, for_real16 x) { return pack(jnq(order, unpack(x))); }
for_real16 quon_ynq(std::int32_t order, for_real16 x) { return pack(ynq(order, unpack(x))); }

// The result is real, so overload resolution picks the REAL(16) pack here.
for_real16 quon_cabsq(for_complex32 z) { return pack(cabsq(unpack(z))); }
for_complex32 quon_ccosq(for_complex32 z) { return pack(ccosq(unpack(z))); }
for_complex32 quon_ccoshq(for_complex32 z) { return pack(ccoshq(unpack(z))); }
for_complex32 quon_cexpq(for_complex32 z) { return pack(cexpq(unpack(z))); }
for_complex32 quon_cexp10q(for_complex32 z) { return pack(cexp10q(unpack(z))); }
for_complex32 quon_clogq(for_complex32 z) { return pack(clogq(unpack(z))); }
for_complex32 quon_clog10q(for_complex32 z) { return pack(clog10q(unpack(z))); }
for_complex32 quon_csinq(for_complex32 z) { return pack(csinq(unpack(z))); }
for_complex32 quon_csinhq(for_complex32 z) { return pack(csinhq(unpack(z))); }
for_complex32 quon_csqrtq(for_complex32 z) { return pack(csqrtq(unpack(z))); }
for_complex32 quon_ctanq(for_complex32 z) { return pack(ctanq(unpack(z))); }
for_complex32 quon_ctanhq(for_complex32 z) { return pack(ctanhq(unpack(z))); }
// Goes through complex_powq, not cpowq, whose exponentials and logarithms would leave i^2 with a
// small imaginary part.
for_complex32 quon_cpowq(for_complex32 z, for_complex32 w) {
  return pack(complex_powq(unpack(z), unpack(w)));
}

}  // namespace qarnel::quon
