// A finite binary value rounded to decimal digits.
#pragma once

#include <cstdint>

#include "cvt/scale.h"

namespace qarnel::cvt {

// Rounding takes place at this digit at the latest.
inline constexpr int max_decimal_digits = 37;

// The magnitude 0.digits x 10^exponent, where `digits` has `count` digits and any number of zeros follow.
// Zero has none.
struct Decimal {
  Wide digits = 0;
  int count = 0;
  std::int64_t exponent = 0;
};

// The k for which 10^(k-1) <= |x| < 10^k.
[[gnu::always_inline]] inline int decimal_exponent(const Binary& x) {
  const int low = log10_of_power_of_two(x.exponent - 1) + 1;
  if (!in_table(low)) return low + (scale(x, -low, 0).value != 0);
  const Binary power = table_power(low);
  return low + ((x.exponent == power.exponent) & (x.fraction >= power.fraction + !exact_in_table(low)));
}

// Rounds x, whose decimal exponent is given, to `count` digits. The count is negative when the last place
// wanted lies that far above the first digit.
[[gnu::always_inline]] inline Decimal round_to_digits(const Binary& x, int exponent, std::int64_t count,
                                                      Rounding mode) {
  if (count < 0) {
    return round_halves({0, true}, x.negative, mode) != 0 ? Decimal{1, 1, exponent - count + 1} : Decimal{};
  }
  const int kept = static_cast<int>(std::min<std::int64_t>(count, max_decimal_digits));
  const Wide digits = round_halves(scale(x, kept - exponent, 1), x.negative, mode);
  if (digits == powers_of_ten[kept]) return {1, 1, exponent + 1};
  return {digits, kept, exponent};
}

}  // namespace qarnel::cvt
