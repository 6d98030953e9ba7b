/*
 * Checks the routines that turn text into numbers of each kind, including limits, blanks and the
 * errors for bad text. All calls but one with a null pointer go through a helper that passes the
 * length separately, so the text needs no final null.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

#include "qarnel/real16.h"

extern "C" {
int16_t for_inum(const char*, int32_t);
int32_t for_jnum(const char*, int32_t);
int64_t for_knum(const char*, int32_t);
float for_rnum(const char*, int32_t);
double for_dnum(const char*, int32_t);
for_real16 for_qnum(const char*, int32_t);
}

namespace {

template <class T>
T value(T (*routine)(const char*, int32_t), std::string_view text) {
  return routine(text.data(), static_cast<int32_t>(text.size()));
}

TEST(TextNumbers, IntegersFillTheirKind) {
  EXPECT_EQ(value(for_inum, "-32768"), INT16_MIN);
  EXPECT_EQ(value(for_jnum, "  2147483647  "), INT32_MAX);
  EXPECT_EQ(value(for_knum, "+9223372036854775807"), INT64_MAX);
  // Blanks inside a number are skipped, and text that is blank or empty counts as 0.
  EXPECT_EQ(value(for_jnum, "4 2"), 42);
  EXPECT_EQ(value(for_jnum, "   "), 0);
  EXPECT_EQ(for_knum(nullptr, 0), 0);
}

TEST(TextNumbers, RealsHaveNoImpliedDecimals) {
  const struct {
    const char* text;
    int tenths;
  } cases[] = {{"42", 420}, {" -.1 ", -1}, {"7E2", 7000}, {"1.3D+1", 130}, {" ", 0}};
  // Dividing tenths in the kind under test gives the nearest value of that kind, so the comparison
  // can be exact.
  for (const auto& [text, tenths] : cases) {
    EXPECT_EQ(value(for_rnum, text), tenths / 10.0F) << text;
    EXPECT_EQ(value(for_dnum, text), tenths / 10.0) << text;
    EXPECT_TRUE(std::bit_cast<__float128>(value(for_qnum, text)) == tenths / __float128{10}) << text;
  }
}

TEST(TextNumbersDeathTest, BadTextIsSevere) {
  EXPECT_DEATH(value(for_jnum, "x"), "severe .545.: invalid INTEGER");
  // This is one more than INT64_MAX, so it must fail and not wrap.
  EXPECT_DEATH(value(for_knum, "9223372036854775808"), "severe .545.");
  EXPECT_DEATH(value(for_dnum, "1.2.3"), "severe .547.: invalid REAL");
}

}  // namespace
