// Reals of all three widths against the C library and libquadmath, in every rounding mode. For a longer
// search, run with --gtest_shuffle and --gtest_repeat: each round then has a seed of its own.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cvt/text.h"

namespace qarnel::cvt {
namespace {

using Bits = unsigned __int128;
using Quad = __float128;

constexpr int ties_away = -1;

const struct Mode {
  std::uint32_t flags;
  int direction;
} modes[] = {{0, FE_TONEAREST},
             {cvt_round_zero, FE_TOWARDZERO},
             {cvt_round_down, FE_DOWNWARD},
             {cvt_round_up, FE_UPWARD},
             {cvt_round_ties_away, ties_away}};

template <class Action>
auto in_direction(int direction, Action action) {
  std::fesetround(direction);
  const auto result = action();
  std::fesetround(FE_TONEAREST);
  return result;
}

// A positive value as 0.digits x 10^exponent, with no zero at either end of the digits.
struct Exact {
  std::string digits;
  int exponent;
};

// The whole expansion of integer x 2^twos, worked out in limbs of nine decimal digits.
Exact exact_decimal(Bits integer, int twos) {
  constexpr std::uint32_t limb = 1'000'000'000;
  if (integer == 0) return {"", 0};
  std::vector<std::uint32_t> limbs;  // the least significant first
  for (; integer != 0; integer /= limb) limbs.push_back(static_cast<std::uint32_t>(integer % limb));
  const auto multiply = [&](std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& l : limbs) {
      carry += l * factor;
      l = static_cast<std::uint32_t>(carry % limb);
      carry /= limb;
    }
    for (; carry != 0; carry /= limb) limbs.push_back(static_cast<std::uint32_t>(carry % limb));
  };
  // x 2^-n is x 5^n / 10^n.
  for (int left = twos; left > 0; left -= 29) multiply(std::uint64_t{1} << std::min(left, 29));
  for (int left = -twos; left > 0; left -= 13) {
    std::uint64_t five_power = 1;
    for (int i = 0; i < std::min(left, 13); ++i) five_power *= 5;
    multiply(five_power);
  }
  std::string digits = std::to_string(limbs.back());
  for (auto l = limbs.rbegin() + 1; l != limbs.rend(); ++l) {
    const std::string part = std::to_string(*l);
    digits += std::string(9 - part.size(), '0') + part;
  }
  const int exponent = static_cast<int>(digits.size()) + std::min(twos, 0);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

// The digits of a text that the oracle printed or that a test made, in the same form.
Exact exact_of_text(std::string text) {
  const std::size_t letter = text.find_first_of("eE");
  int exponent = std::atoi(text.c_str() + letter + 1);
  text.resize(letter);
  std::string digits;
  for (const char c : text) {
    if (c == '.') exponent += static_cast<int>(digits.size());
    if (c >= '0' && c <= '9') digits += c;
  }
  if (text.find('.') == text.npos) exponent += static_cast<int>(digits.size());
  const std::size_t first = digits.find_first_not_of('0');
  exponent -= static_cast<int>(first);
  digits = digits.substr(first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

// Adds one unit of the last digit.
void increment(Exact& exact) {
  std::size_t at = exact.digits.size();
  for (; at > 0 && exact.digits[at - 1] == '9'; --at) exact.digits[at - 1] = '0';
  if (at > 0) {
    ++exact.digits[at - 1];
  } else {
    exact.digits.insert(0, "1");
    ++exact.exponent;
  }
}

// The value cut to `count` digits, or rounded up to them, in the E form.
std::string e_text(bool negative, Exact exact, std::size_t count, bool up) {
  if (exact.digits.size() > count) {
    exact.digits.resize(count);
    if (up) increment(exact);
  }
  return (negative ? "-" : "") + exact.digits.substr(0, 1) + "." + exact.digits.substr(1) + "E" +
         std::to_string(exact.exponent - 1);
}

// The text with `more` digits after its first `position` digits, zeros filling any gap.
std::string with_digits_beyond(std::string text, int position, const std::string& more) {
  const std::size_t letter = text.find('E');
  const int shown = static_cast<int>(
      std::count_if(text.begin(), text.begin() + letter, [](char c) { return c >= '0' && c <= '9'; }));
  return text.insert(letter, std::string(std::max(position - shown, 0), '0') + more);
}

void parse(const char* text, float& value) { value = std::strtof(text, nullptr); }
void parse(const char* text, double& value) { value = std::strtod(text, nullptr); }
void parse(const char* text, Quad& value) { value = strtoflt128(text, nullptr); }

void print_to(char (&text)[200], const std::string& format, double value) {
  std::snprintf(text, sizeof text, format.c_str(), value);
}
void print_to(char (&text)[200], const std::string& format, Quad value) {
  quadmath_snprintf(text, sizeof text, (format.substr(0, format.size() - 1) + "Q" + format.back()).c_str(),
                    value);
}

template <class Real>
class Oracle : public testing::Test {
 protected:
  static constexpr int width = 8 * sizeof(Real);
  static constexpr int stored_bits = width == 32 ? 23 : width == 64 ? 52 : 112;
  static constexpr int bias = (1 << (width - stored_bits - 2)) - 1;
  static constexpr int kept_digits = width == 128 ? 57 : 38;
  static constexpr int rounds = width == 128 ? 300 : 2000;
  using Printed = std::conditional_t<width == 128, Quad, double>;

  static Real from_bits(Bits bits) {
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  static Bits bits_of(Real value) {
    Bits bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
  }

  // The magnitude as integer x 2^twos, the integer holding the hidden bit.
  static std::pair<Bits, int> integer_of(Real value) {
    const Bits bits = bits_of(value);
    const Bits fraction = bits & ((Bits{1} << stored_bits) - 1);
    const int biased = static_cast<int>(bits >> stored_bits) & (2 * bias + 1);
    const int twos = std::max(biased, 1) - bias - stored_bits;
    return {biased == 0 ? fraction : fraction | Bits{1} << stored_bits, twos};
  }

  // The point half-way from the value to the next one away from zero.
  static Exact half_way(Real value) {
    const auto [integer, twos] = integer_of(value);
    return exact_decimal(2 * integer + 1, twos - 1);
  }

  // `form` is 'E' or 'f'.
  static std::string print(Real value, char form, int decimals, int direction) {
    if (direction == ties_away) {
      const std::string longer = print(value, form, decimals + 1, FE_UPWARD);
      const bool exact = longer == print(value, form, decimals + 1, FE_DOWNWARD);
      const bool tie = exact && longer.substr(0, longer.find('E')).ends_with('5');
      direction = !tie ? FE_TONEAREST : value < 0 ? FE_DOWNWARD : FE_UPWARD;
    }
    char text[200];
    const std::string format = "%." + std::to_string(decimals) + form;
    in_direction(direction, [&] { return print_to(text, format, Printed{value}), 0; });
    std::string result = text;
    if (decimals == 0) result.insert(std::min(result.find('E'), result.size()), ".");
    return result;
  }

  int below(int limit) { return static_cast<int>(random_() % limit); }

  // Short fractions make exact values and ties, and small fields make denormals.
  Real random_value(int biased_exponent) {
    Bits fraction = (Bits{random_()} << 64 | random_()) >> (128 - stored_bits);
    if (below(2)) fraction &= ~Bits{0} << below(stored_bits + 1);
    if (biased_exponent == 0) fraction = fraction >> below(stored_bits) | 2;
    return from_bits(Bits(below(2)) << (width - 1) | Bits(biased_exponent) << stored_bits | fraction);
  }

  Real moderate_value() { return random_value(bias - 30 + below(90)); }

  Real any_value() {
    switch (below(8)) {
      case 0: return random_value(0);
      case 1: return random_value(below(2 * bias + 1));
      case 2: return extreme_value();
      case 3: return near_power_of_ten();
      case 4: return random_value(bias + stored_bits - 20 + below(60));  // the points half-way are short
      default: return moderate_value();
    }
  }

  // The least denormal, the least normal and the largest finite value, and their inner neighbours.
  Real extreme_value() {
    constexpr Bits least_normal = Bits{1} << stored_bits, largest = (2 * bias + 1) * least_normal - 1;
    constexpr Bits magnitudes[] = {1, 2, least_normal, least_normal + 1, largest, largest - 1};
    return from_bits(Bits(below(2)) << (width - 1) | magnitudes[below(std::size(magnitudes))]);
  }

  Real near_power_of_ten() {
    constexpr int range = bias * 3 / 10;
    const std::string text = "1e" + std::to_string(below(2 * range) - range);
    Real value;
    in_direction(below(2) ? FE_UPWARD : FE_DOWNWARD, [&] { return parse(text.c_str(), value), 0; });
    return value;
  }

  // Half the time as many digits as leave a tie to round, when there are few enough.
  int tied_or(int places_of_a_tie, int limit, int otherwise) {
    return places_of_a_tie >= 0 && places_of_a_tie < limit && below(2) ? places_of_a_tie : otherwise;
  }

  static std::string write(Real value, std::uint32_t flags, int decimals) {
    std::string field(90, '?');
    const RealEdit edit{flags | cvt_extended, cvt_ex_signed_zero, 90, decimals, 0, 2};
    EXPECT_EQ(write_real(&value, sizeof value, edit, field.data()), cvt_ok);
    return field.substr(field.find_first_not_of(' '));
  }

  static Real parsed(const std::string& text, int direction) {
    Real value;
    in_direction(direction, [&] { return parse(text.c_str(), value), 0; });
    return value;
  }

  // The C library knows no ties away from zero. A text between two values rounds as to nearest, unless
  // it is exactly half-way.
  static Real parsed_ties_away(const std::string& text) {
    const Real down = parsed(text, FE_DOWNWARD), up = parsed(text, FE_UPWARD);
    if (bits_of(down) == bits_of(up)) return down;
    const Real lower = text[0] == '-' ? up : down, higher = text[0] == '-' ? down : up;
    const Exact middle = half_way(lower), given = exact_of_text(text);
    const bool tie = middle.digits == given.digits && middle.exponent == given.exponent;
    return tie ? higher : parsed(text, FE_TONEAREST);
  }

  // What reaches the power of two above the largest value is infinite in every mode; the C library keeps
  // the largest value when it rounds toward zero.
  static bool overflows(const std::string& text) {
    static const Exact limit = exact_decimal(1, bias + 1);
    const Exact given = exact_of_text(text);
    return given.exponent > limit.exponent ||
           (given.exponent == limit.exponent && given.digits >= limit.digits);
  }

  static void check_reading(const std::string& text) {
    const bool overflows = Oracle::overflows(text);
    for (const Mode& mode : modes) {
      const Real expected =
          overflows ? from_bits(Bits(text[0] == '-') << (width - 1) | Bits(2 * bias + 1) << stored_bits)
          : mode.direction == ties_away ? parsed_ties_away(text)
                                        : parsed(text, mode.direction);
      Real value;
      read_real(text, {mode.flags | cvt_extended}, &value, sizeof value);
      ASSERT_TRUE(bits_of(value) == bits_of(expected)) << text << " in direction " << mode.direction;
    }
  }

 private:
  std::mt19937_64 random_{GTEST_FLAG_GET(shuffle) ? testing::UnitTest::GetInstance()->random_seed() : 1u};
};

using Reals = testing::Types<float, double, Quad>;
TYPED_TEST_SUITE(Oracle, Reals);

TYPED_TEST(Oracle, Writing) {
  for (int i = 0; i < this->rounds; ++i) {
    const TypeParam value = this->any_value(), moderate = this->moderate_value();
    const auto [integer, twos] = this->integer_of(value);
    const auto [moderate_integer, moderate_twos] = this->integer_of(moderate);
    const Exact exact = exact_decimal(integer, twos),
                moderate_exact = exact_decimal(moderate_integer, moderate_twos);
    const int digits = this->tied_or(static_cast<int>(exact.digits.size()) - 2, 37, this->below(37));
    const int decimals = this->tied_or(
        static_cast<int>(moderate_exact.digits.size()) - moderate_exact.exponent - 1, 19, this->below(19));
    for (const Mode& mode : modes) {
      ASSERT_EQ(this->write(value, cvt_form_es | mode.flags, digits),
                this->print(value, 'E', digits, mode.direction));
      if (moderate >= 1e18 || moderate <= -1e18) continue;
      ASSERT_EQ(this->write(moderate, cvt_form_f | mode.flags, decimals),
                this->print(moderate, 'f', decimals, mode.direction));
    }
  }
}

// The texts lie on or just beside a value, or on or just beside the point half-way to its neighbour.
TYPED_TEST(Oracle, Reading) {
  for (int i = 0; i < this->rounds && !this->HasFailure(); ++i) {
    const TypeParam value = this->any_value();
    const int decimals = this->below(i % 2 ? 19 : this->kept_digits);
    this->check_reading(this->print(value, 'E', decimals, FE_TONEAREST));
    const Exact half_way = this->half_way(value);
    const int count =
        this->tied_or(static_cast<int>(half_way.digits.size()), this->kept_digits + 1, decimals + 1);
    this->check_reading(e_text(value < 0, half_way, count, this->below(2)));

    // With all the digits that are kept, a text lies closer to the value or to the point half-way than
    // a rounded power of ten can tell. Digits beyond them only tell that there is more.
    const auto [integer, twos] = this->integer_of(value);
    const Exact near = i % 2 ? half_way : exact_decimal(integer, twos);
    const bool up = this->below(2);
    const std::string text = e_text(value < 0, near, this->kept_digits, up);
    this->check_reading(text);
    if (!up && std::ssize(near.digits) > this->kept_digits) continue;
    this->check_reading(
        with_digits_beyond(text, this->kept_digits, std::to_string(this->below(1'000'000)) + "1"));
  }
}

}  // namespace
}  // namespace qarnel::cvt
