// Reals of all three widths against the C library, in every rounding mode. For a longer search, run with
// --gtest_shuffle and --gtest_repeat: each round then has a seed of its own.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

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

// `form` is 'E' or 'f'.
std::string print(Quad value, char form, int decimals, int direction) {
  if (direction == ties_away) {
    const std::string longer = print(value, form, decimals + 1, FE_UPWARD);
    const bool exact = longer == print(value, form, decimals + 1, FE_DOWNWARD);
    const bool tie = exact && longer.substr(0, longer.find('E')).ends_with('5');
    direction = !tie ? FE_TONEAREST : value < 0 ? FE_DOWNWARD : FE_UPWARD;
  }
  char text[200];
  const std::string format = "%." + std::to_string(decimals) + form;
  in_direction(direction, [&] { return strfromf128(text, sizeof text, format.c_str(), value); });
  std::string result = text;
  if (decimals == 0) result.insert(std::min(result.find('E'), result.size()), ".");
  return result;
}

void parse(const char* text, float& value) { value = std::strtof(text, nullptr); }
void parse(const char* text, double& value) { value = std::strtod(text, nullptr); }
void parse(const char* text, Quad& value) { value = strtof128(text, nullptr); }

template <class Real>
class Oracle : public testing::Test {
 protected:
  static constexpr int width = 8 * sizeof(Real);
  static constexpr int stored_bits = width == 32 ? 23 : width == 64 ? 52 : 112;
  static constexpr int bias = (1 << (width - stored_bits - 2)) - 1;
  static constexpr int kept_digits = width == 128 ? 57 : 38;
  static constexpr int rounds = width == 128 ? 300 : 2000;

  static Real from_bits(Bits bits) {
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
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
      case 1:
      case 2: return random_value(below(2 * bias));
      case 3: return near_power_of_ten();
      default: return moderate_value();
    }
  }

  Real near_power_of_ten() {
    constexpr int range = bias * 3 / 10;
    const std::string text = "1e" + std::to_string(below(2 * range) - range);
    Real value;
    in_direction(below(2) ? FE_UPWARD : FE_DOWNWARD, [&] { return parse(text.c_str(), value), 0; });
    return value;
  }

  static std::string write(Real value, std::uint32_t flags, int decimals) {
    std::string field(90, '?');
    const RealEdit edit{flags | cvt_extended, cvt_ex_signed_zero, 90, decimals, 0, 2};
    EXPECT_EQ(write_real(&value, sizeof value, edit, field.data()), cvt_ok);
    return field.substr(field.find_first_not_of(' '));
  }

  static void check_reading(const std::string& text) {
    for (const Mode& mode : modes) {
      if (mode.direction == ties_away) continue;
      Real expected, value;
      in_direction(mode.direction, [&] { return parse(text.c_str(), expected), 0; });
      read_real(text, {mode.flags | cvt_extended}, &value, sizeof value);
      ASSERT_TRUE(value == expected) << text << " in direction " << mode.direction;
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
    const int digits = this->below(37), decimals = this->below(19);
    for (const Mode& mode : modes) {
      ASSERT_EQ(this->write(value, cvt_form_es | mode.flags, digits),
                print(value, 'E', digits, mode.direction));
      if (moderate >= 1e18 || moderate <= -1e18) continue;
      ASSERT_EQ(this->write(moderate, cvt_form_f | mode.flags, decimals),
                print(moderate, 'f', decimals, mode.direction));
    }
  }
}

// The texts lie on or just beside a value, or the point half-way to its neighbour.
TYPED_TEST(Oracle, Reading) {
  for (int i = 0; i < this->rounds && !this->HasFailure(); ++i) {
    const TypeParam value = this->any_value();
    Bits bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    const Quad half_way = Quad{value} + (Quad{this->from_bits(bits + 1)} - value) / 2;
    const int decimals = this->below(i % 2 ? 19 : this->kept_digits);
    this->check_reading(print(value, 'E', decimals, FE_TONEAREST));
    this->check_reading(print(half_way, 'E', decimals, this->below(2) ? FE_UPWARD : FE_DOWNWARD));
  }
}

}  // namespace
}  // namespace qarnel::cvt
