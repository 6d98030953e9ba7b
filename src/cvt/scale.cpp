#include "cvt/scale.h"

namespace qarnel::cvt {
namespace {

constexpr int fives_per_limb = 27;
constexpr auto powers_of_five = powers_of<std::uint64_t, fives_per_limb + 1>(5);

// Powers of five have the same leading bits as powers of ten. Both series start from a power of two so
// large that 128 bits are always there to take.
constexpr auto make_power_fractions() {
  constexpr int start_bits = 128 + 3 * max_table_power;
  std::array<Wide, 2 * max_table_power + 1> table{};
  Natural rising(1), falling(1);
  rising.shift_left(start_bits);
  falling.shift_left(start_bits);
  for (int n = 0; n <= max_table_power; ++n) {
    table[max_table_power + n] = rising.bits_from(rising.bit_width() - 128);
    table[max_table_power - n] = falling.bits_from(falling.bit_width() - 128);
    rising.multiply_add(5, 0);
    falling.divide(5);
  }
  return table;
}

Truncated shift(Wide n, int twos) {
  if (twos >= 0) return {n << twos, false};
  if (twos <= -128) return {0, true};
  return {n >> -twos, low_bits(n, -twos) != 0};
}

}  // namespace

constinit const std::array<Wide, 2 * max_table_power + 1> power_fractions = make_power_fractions();

// The floor of a floor is the floor of the whole quotient, so dividing a limb's worth at a time is exact.
Truncated scale_exactly(Natural& n, int tens, int twos) {
  const auto next_factor = [](int fives) { return powers_of_five[std::min(fives, fives_per_limb)]; };
  twos += tens;
  for (int fives = tens; fives > 0; fives -= fives_per_limb) n.multiply_add(next_factor(fives), 0);
  if (twos > 0) n.shift_left(twos);
  bool inexact = false;
  for (int fives = -tens; fives > 0; fives -= fives_per_limb) inexact |= n.divide(next_factor(fives)) != 0;
  const int dropped = std::max(-twos, 0);
  return {n.bits_from(dropped), inexact || n.any_bit_below(dropped)};
}

Truncated scale_exactly(Wide n, int tens, int twos) {
  // Round numbers such as 1.5 or 1.0E5 all come here, because only division shows that they are exact.
  if (low_half(n) == 0 && tens <= 0 && tens >= -fives_per_limb) {
    const std::uint64_t divisor = powers_of_five[-tens];
    if (high_half(n) % divisor == 0) return shift(high_half(n) / divisor, twos + tens + 64);
  }
  Natural natural(n);
  return scale_exactly(natural, tens, twos);
}

}  // namespace qarnel::cvt
