#include "cvt/scale.h"

#include <compare>
#include <optional>

namespace qarnel::cvt {
namespace {

constexpr int fives_per_limb = 27;
constexpr auto powers_of_five = powers_of<std::uint64_t, fives_per_limb + 1>(5);

constexpr std::uint64_t five_power_in_a_limb(int fives) {
  return powers_of_five[std::min(fives, fives_per_limb)];
}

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

template <std::size_t Size>
using LimbArray = std::array<std::uint64_t, Size>;

// Whether the bits from `low` up to `high` are all zeros, or all ones.
constexpr bool uniform_bits(Limbs limbs, int low, int high) {
  const Wide pattern = Wide{0} - (bits_from(limbs, low) & 1);
  for (int at = low; at < high; at += 64) {
    const int count = std::min(high - at, 64);
    if (low_bits(bits_from(limbs, at) ^ pattern, count) != 0) return false;
  }
  return true;
}

constexpr LimbArray<3> three_limbs_from(Limbs limbs, int position) {
  const Wide low = bits_from(limbs, position);
  return {low_half(low), high_half(low), low_half(bits_from(limbs, position + 128))};
}

template <std::size_t Left, std::size_t Right>
constexpr LimbArray<Left + Right> product(const LimbArray<Left>& left, const LimbArray<Right>& right) {
  LimbArray<Left + Right> result{};
  for (std::size_t i = 0; i < Left; ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < Right; ++j) {
      const Wide sum = Wide{left[i]} * right[j] + result[i + j] + carry;
      result[i + j] = low_half(sum);
      carry = high_half(sum);
    }
    result[i + Right] = carry;
  }
  return result;
}

// 10^n is fraction x 2^(exponent - 192), the fraction truncated and its top bit set. A quad needs powers
// to about 10^+-5000, each the product of some 10^(80 k) and an exact 10^r.
constexpr int wide_bits = 192;
constexpr int fine_step = 80;
constexpr int coarse_reach = 64;

struct WidePower {
  LimbArray<3> fraction;
  int exponent;
};

// The leading bits of 10^n, from a multiple of 5^|n| that was started at 2^start_bits.
constexpr WidePower leading_limbs(const Natural& power, int start_bits, int n) {
  const int from = power.bit_width() - wide_bits;
  return {three_limbs_from(power.limbs(), from), from + wide_bits - start_bits + n};
}

constexpr auto make_fine_powers() {
  std::array<WidePower, fine_step> table{};
  Natural power(1);
  power.shift_left(wide_bits);
  for (int r = 0; r < fine_step; ++r, power.multiply_add(5, 0)) table[r] = leading_limbs(power, wide_bits, r);
  return table;
}

constexpr auto make_coarse_powers() {
  // 7/3 is above log2(5), so the falling series keeps its 192 bits to the end.
  constexpr int falling_start = wide_bits + fine_step * coarse_reach * 7 / 3;
  std::array<WidePower, 2 * coarse_reach + 1> table{};
  Natural rising(1), falling(1);
  rising.shift_left(wide_bits);
  falling.shift_left(falling_start);
  for (int k = 0; k <= coarse_reach; ++k) {
    table[coarse_reach + k] = leading_limbs(rising, wide_bits, fine_step * k);
    table[coarse_reach - k] = leading_limbs(falling, falling_start, -fine_step * k);
    for (int fives = fine_step; fives > 0 && k < coarse_reach; fives -= fives_per_limb) {
      rising.multiply_add(five_power_in_a_limb(fives), 0);
      falling.divide(five_power_in_a_limb(fives));
    }
  }
  return table;
}

constinit const auto fine_powers = make_fine_powers();
constinit const auto coarse_powers = make_coarse_powers();

constexpr bool in_wide_tables(int n) {
  return n >= -fine_step * coarse_reach && n < fine_step * coarse_reach;
}

// Short by less than three units of its last place, or exact for 0 <= n < 80.
WidePower wide_power(int n) {
  const int k = (n + fine_step * coarse_reach) / fine_step - coarse_reach, r = n - fine_step * k;
  const WidePower &coarse = coarse_powers[coarse_reach + k], &fine = fine_powers[r];
  if (k == 0) return fine;
  if (r == 0) return coarse;
  const LimbArray<6> whole = product(coarse.fraction, fine.fraction);
  const int dropped = wide_bits - !(whole[5] >> 63);
  return {three_limbs_from(whole, dropped), coarse.exponent + fine.exponent - (dropped < wide_bits)};
}

// What a product with a 192-bit power tells: the result, or the integer that the result lies too close to
// for the error of the power to tell on which side.
struct Estimate {
  bool settled;
  Truncated result{};  // if settled
  Wide near = 0;       // if not
};

// Nearly every case is settled. Without an estimate, n x 10^tens lies beyond the tables.
std::optional<Estimate> scale_closely(const LimbArray<3>& n, int tens, int twos) {
  if (!in_wide_tables(tens)) return {};
  const WidePower power = wide_power(tens);
  const LimbArray<6> whole = product(n, power.fraction);
  const int dropped = wide_bits - power.exponent - twos;
  // The error of the power, times n, stays below this bit of the product.
  const int error_bits = bit_width(n) + 2;
  if (dropped < error_bits) return {};
  const Wide value = bits_from(whole, dropped);
  if (tens >= 0 && tens < fine_step) return Estimate{true, {value, any_bit_below(whole, dropped)}};
  if (uniform_bits(whole, error_bits, dropped))
    return Estimate{false, {}, value + (bits_from(whole, dropped - 1) & 1)};
  return Estimate{true, {value, true}};
}

Truncated shift(Wide n, int twos) {
  if (twos >= 0) return {n << twos, false};
  if (twos <= -128) return {0, true};
  return {n >> -twos, low_bits(n, -twos) != 0};
}

// Round numbers such as 1.5 or 1.0E5 all come here, because only division shows that they are exact.
[[gnu::always_inline]] inline std::optional<Truncated> divide_exactly(std::uint64_t n, int tens, int twos) {
  if (tens > 0 || tens < -fives_per_limb || n % powers_of_five[-tens] != 0) return {};
  return shift(n / powers_of_five[-tens], twos + tens);
}

// The floor of a floor is the floor of the whole quotient, so dividing a limb's worth at a time is exact.
Truncated scale_by_long_arithmetic(Natural& n, int tens, int twos) {
  twos += tens;
  for (int fives = tens; fives > 0; fives -= fives_per_limb) n.multiply_add(five_power_in_a_limb(fives), 0);
  if (twos > 0) n.shift_left(twos);
  bool inexact = false;
  for (int fives = -tens; fives > 0; fives -= fives_per_limb)
    inexact |= n.divide(five_power_in_a_limb(fives)) != 0;
  const int dropped = std::max(-twos, 0);
  return {n.bits_from(dropped), inexact || n.any_bit_below(dropped)};
}

// With a negative power, the result lies on one side of `near` or on it. Multiplying `near` by the power
// of five, to compare it with n, costs far less than dividing n by that power.
Truncated place_beside(Natural& n, int tens, int twos, Wide near) {
  Natural scaled_near(near);
  for (int fives = -tens; fives > 0; fives -= fives_per_limb)
    scaled_near.multiply_add(five_power_in_a_limb(fives), 0);
  if (twos + tens >= 0) {
    n.shift_left(twos + tens);
  } else {
    scaled_near.shift_left(-(twos + tens));
  }
  const auto order = n <=> scaled_near;
  return std::is_lt(order) ? Truncated{near - 1, true} : Truncated{near, std::is_gt(order)};
}

// Uses up n.
Truncated scale_slowly(Natural& n, const std::optional<Estimate>& estimate, int tens, int twos) {
  if (estimate && tens < 0) return place_beside(n, tens, twos, estimate->near);
  return scale_by_long_arithmetic(n, tens, twos);
}

// Out of line, so that round numbers do not pay for its frame. One limb's worth of fives costs less to
// multiply by than to estimate with.
[[gnu::noinline]] Truncated scale_by_estimate(Wide n, int tens, int twos) {
  Natural natural(n);
  if (tens >= 0 && tens <= fives_per_limb) return scale_by_long_arithmetic(natural, tens, twos);
  const auto estimate = scale_closely({low_half(n), high_half(n), 0}, tens, twos);
  if (estimate && estimate->settled) return estimate->result;
  return scale_slowly(natural, estimate, tens, twos);
}

}  // namespace

constinit const std::array<Wide, 2 * max_table_power + 1> power_fractions = make_power_fractions();

Truncated scale_exactly(Natural& n, int tens, int twos) {
  if (n.bit_width() <= 64) {
    if (const auto divided = divide_exactly(low_half(n.bits_from(0)), tens, twos)) return *divided;
  }
  std::optional<Estimate> estimate;
  if (n.bit_width() <= wide_bits) {
    estimate = scale_closely(three_limbs_from(n.limbs(), 0), tens, twos);
    if (estimate && estimate->settled) return estimate->result;
  }
  return scale_slowly(n, estimate, tens, twos);
}

Truncated scale_exactly(Wide n, int tens, int twos) {
  if (low_half(n) == 0) {
    if (const auto divided = divide_exactly(high_half(n), tens, twos + 64)) return *divided;
  }
  return scale_by_estimate(n, tens, twos);
}

}  // namespace qarnel::cvt
