// The COMPLEX(16) functions. Each part of a result is accurate by itself, however small beside the other.
#include <cmath>

#include "quon/angle.h"
#include "quon/exp_log.h"
#include "quon/quad_library.h"
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

for_complex16 via_quad(ComplexQuad (*function)(ComplexQuad), for_complex16 z) {
  const ComplexQuad result = function(ComplexQuad{Quad{z.re}, Quad{z.im}});
  return {static_cast<double>(__real__ result), static_cast<double>(__imag__ result)};
}

// The angle goes to from_radians and the growth to an exponential. Which part is which depends on
// the caller: quon_cexp turns by z.im and grows by z.re, the sine, cosine and tangent the reverse.
bool is_common(double angle, double growth) {
  return is_moderate(angle, radians_limit) && is_moderate(growth, exp_pair_limit);
}

// The origin is refused, as its logarithm is infinite and quon_csqrt would divide 0 by 0. A single
// zero part is allowed.
bool has_common_norm(for_complex16 z) {
  return is_moderate(z.re) && is_moderate(z.im) && (z.re != 0 || z.im != 0);
}

Pair norm(for_complex16 z) { return product(z.re, z.re) + product(z.im, z.im); }

// The logarithm to the base whose logarithm of e is given.
for_complex16 logarithm(for_complex16 z, Pair log_of_e, ComplexQuad (*wide)(ComplexQuad)) {
  if (!has_common_norm(z)) return via_quad(wide, z);
  const Pair square = norm(z);
  // So close to the unit circle, too few bits of the norm are left once 1 is taken away.
  if (magnitude(square.hi - 1) < 0x1p-40) return via_quad(wide, z);
  // The norm is the square of the modulus, so its logarithm is halved: 3 + 4i has the norm 25, and
  // 0.5 * log(25) is log(5).
  return {0.5 * rounded(log_pair(square) * log_of_e), rounded(Pair{std::atan2(z.im, z.re)} * log_of_e)};
}

}  // namespace

double quon_creal(for_complex16 z) { return z.re; }

double quon_cabs(for_complex16 z) {
  if (is_moderate(z.re) && is_moderate(z.im)) return rounded(square_root(norm(z)));
  return static_cast<double>(hypotq(z.re, z.im));
}

for_complex16 quon_csqrt(for_complex16 z) {
  if (!has_common_norm(z)) return via_quad(csqrtq, z);
  // With the magnitude of z.re both terms have one sign and nothing cancels. The parts of the root
  // multiply to half of z.im, so a division gives the other. For 3 + 4i, greater is sqrt((5 + 3) /
  // 2) = 2 and lesser is 2 / 2 = 1.
  const Pair greater = square_root(times_power_of_two(square_root(norm(z)) + Pair{magnitude(z.re)}, 0.5));
  const Pair lesser = Pair{0.5 * magnitude(z.im)} / greater;
  // Left of the imaginary axis the parts change places: -3 + 4i gives 1 + 2i. Even a zero z.im
  // passes on its sign, which picks the side of the branch cut.
  if (z.re < 0) return {rounded(lesser), with_sign(rounded(greater), z.im)};
  return {rounded(greater), with_sign(rounded(lesser), z.im)};
}

for_complex16 quon_cexp(for_complex16 z) {
  if (!is_common(z.im, z.re)) return via_quad(cexpq, z);
  const Pair radius = exp_pair(z.re);
  const Angle angle = from_radians(z.im);
  return {rounded(radius * cosine(angle)), rounded(radius * sine(angle))};
}

for_complex16 quon_cexp10(for_complex16 z) { return via_quad(cexp10q, z); }
for_complex16 quon_clog(for_complex16 z) { return logarithm(z, {1}, clogq); }
for_complex16 quon_clog10(for_complex16 z) { return logarithm(z, log10_of_e, clog10q); }

for_complex16 quon_csin(for_complex16 z) {
  if (!is_common(z.re, z.im)) return via_quad(csinq, z);
  const Angle angle = from_radians(z.re);
  const auto [sinh, cosh] = hyperbolic(z.im);
  return {rounded(sine(angle) * cosh), rounded(cosine(angle) * sinh)};
}

for_complex16 quon_ccos(for_complex16 z) {
  if (!is_common(z.re, z.im)) return via_quad(ccosq, z);
  const Angle angle = from_radians(z.re);
  const auto [sinh, cosh] = hyperbolic(z.im);
  return {rounded(cosine(angle) * cosh), -rounded(sine(angle) * sinh)};
}

for_complex16 quon_ctan(for_complex16 z) {
  if (!is_common(z.re, z.im)) return via_quad(ctanq, z);
  const Angle angle = from_radians(z.re);
  const Pair cos = cosine(angle);
  const auto [sinh, cosh] = hyperbolic(z.im);
  // The squared modulus of the cosine of z. Being a sum of squares, it cannot cancel.
  const Pair divisor = cos * cos + sinh * sinh;
  return {rounded(sine(angle) * cos / divisor), rounded(sinh * cosh / divisor)};
}

}  // namespace qarnel::quon
