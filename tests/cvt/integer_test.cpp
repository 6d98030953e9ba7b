#include <cstdint>
#include <string_view>
#include <utility>

#include "field.h"
#include "qarnel/cvt.h"

namespace {

using namespace std::literals;

int length(std::string_view text) { return static_cast<int>(text.size()); }

TEST(IntegerOutput, LaysOutSignsZerosAndStars) {
  const struct {
    std::int64_t value;
    int width, min_digits, options;
    const char* expected;
  } cases[] = {
      {0, 5, 0, 16, "     "},
      {0, 5, 1, 16, "   +0"},
      {-5, 5, 3, 0, " -005"},
      {123, 3, 1, 7, "123"},
      {123, 3, 1, 16, "***:2"},
      {-123, 3, 1, 0, "***:2"},
      {1, 3, 4, 0, "***:2"},
      {INT32_MIN, 11, 1, 0, "-2147483648"},
      {INT64_MIN, 20, 1, 0, "-9223372036854775808"},
      {-7, 32, 31, 0, "-0000000000000000000000000000007"},
      {-7, 36, 33, 0, "  -000000000000000000000000000000007"},
      {1, 0, -1, 99, ""},
      {1, -1, 1, 0, ":6"},
      {1, 2, -1, 0, "??:6"},
      {1, 2, 1, 17, "??:4"},
      {1, 2, 1, -1, "??:4"},
  };
  for (const auto& c : cases) {
    const auto with = [&](auto writer) {
      return field_from(c.width,
                        [&](char* text) { return writer(c.value, c.width, c.min_digits, c.options, text); });
    };
    EXPECT_EQ(with(cvt_integer64_to_text), c.expected);
    if (std::in_range<std::int32_t>(c.value)) {
      EXPECT_EQ(with(cvt_integer_to_text), c.expected);
    }
  }
}

TEST(IntegerOutput, EveryLengthInEveryWidth) {
  std::uint64_t power = 1;
  for (int digits = 1; digits <= 20; ++digits, power *= 10) {
    for (const std::uint64_t value : {power - 1, power, power + power / 7 * 5}) {
      const std::string number = std::to_string(value);
      for (int width = 1; width <= 40; ++width) {
        const int blanks = width - length(number);
        ASSERT_EQ(
            field_from(width, [&](char* text) { return cvt_unsigned64_to_text(value, width, 10, 1, text); }),
            blanks < 0 ? std::string(width, '*') + ":2" : std::string(blanks, ' ') + number);
      }
    }
  }
}

TEST(IntegerOutput, OtherRadixes) {
  const auto text_of = [](std::uint32_t value, int width, int radix, int min_digits) {
    return field_from(
        width, [&](char* text) { return cvt_unsigned_to_text(value, width, radix, min_digits, text); });
  };
  EXPECT_EQ(text_of(UINT32_MAX, 10, 16, 9), " 0FFFFFFFF");
  EXPECT_EQ(text_of(168, 3, 13, 0), " CC");
  EXPECT_EQ(text_of(8, 3, 2, 0), "***:2");
  EXPECT_EQ(text_of(1, 3, 2, 4), "***:2");
  EXPECT_EQ(text_of(1, 1, 17, 0), "?:5");
}

TEST(IntegerInput, SignsBlanksAndLimits) {
  const struct {
    std::string_view text;
    int options, status;
    std::int64_t value;
  } cases[] = {
      {"  -12", 0, 0, -12},
      {"+  12", 0, 0, 12},
      {"   ", 0, 0, 0},
      {"-", 0, 0, 0},
      {"1 2", 0x2, 0, 12},
      {"1 2 ", 0x42, 0, 1020},
      {"1 2", 0, 3, 0},
      {"\t1", 0x2, 3, 0},
      {"\t-\t1\t_2", 0x2011, 0, -12},
      {"1_2", 0, 3, 0},
      {"--1", 0, 3, 0},
      {"1A", 0, 3, 0},
      {"1", 0x4, 4, 0},
      {"2147483647", 0, 0, INT32_MAX},
      {"2147483648", 0, 0, 2147483648},
      {"-2147483648", 0, 0, INT32_MIN},
      {"-2147483649", 0, 0, -2147483649},
      {"-9223372036854775808", 0, 0, INT64_MIN},
      {"9223372036854775808", 0, 8, 0},
      {"18446744073709551617", 0, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::int64_t wide = 99;
    EXPECT_EQ(cvt_text_to_integer64(c.text.data(), length(c.text), c.options, &wide), c.status);
    EXPECT_EQ(wide, c.value);
    std::int32_t narrow = 99;
    const bool fits = std::in_range<std::int32_t>(c.value);
    EXPECT_EQ(cvt_text_to_integer(c.text.data(), length(c.text), c.options, &narrow), fits ? c.status : 8);
    EXPECT_EQ(narrow, fits ? c.value : 0);
  }
}

TEST(IntegerInput, Unsigned) {
  const auto read = [](std::string_view text, int radix) {
    std::uint32_t value = 99;
    const int status = cvt_text_to_unsigned(text.data(), length(text), radix, 0, &value);
    return std::pair(status, value);
  };
  EXPECT_EQ(read(" ffffFFFF", 16), std::pair(0, UINT32_MAX));
  EXPECT_EQ(read("100000000", 16), std::pair(8, 0u));
  EXPECT_EQ(read("18", 8), std::pair(3, 0u));
  EXPECT_EQ(read("+1", 10), std::pair(3, 0u));
  EXPECT_EQ(read("1", 1), std::pair(5, 0u));
  std::uint64_t wide = 0;
  EXPECT_EQ(cvt_text_to_unsigned64("18446744073709551615", 20, 10, 0, &wide), 0);
  EXPECT_EQ(wide, UINT64_MAX);
  EXPECT_EQ(cvt_text_to_unsigned64("1", -1, 10, 0, &wide), 6);
}

TEST(ByteStrings, Output) {
  const struct {
    std::string_view bytes;
    int width, radix, min_digits;
    const char* expected;
  } cases[] = {
      {"\xFF\0\0\0"sv, 4, 16, 0, "  FF"},
      {"\0\1"sv, 2, 16, 0, "**:2"},
      {"\1\0"sv, 1, 8, 0, "1"},
      {"\xFF\xFF", 7, 8, 0, " 177777"},
      {"\xFF\xFF", 5, 8, 0, "*****:2"},
      {"\5", 6, 2, 4, "  0101"},
      {"\5", 4, 2, 9, "0101"},
      {"\0"sv, 2, 16, 0, "  "},
      {"abcdefghijk", 22, 16, 0, "6B6A696867666564636261"},
      {"\5", 2, 10, 0, "??:2"},
      {"\5", 2, 17, 0, "??:5"},
      {"", 2, 16, 0, "??:6"},
  };
  for (const auto& c : cases) {
    for (const auto writer : {cvt_data_to_text, cvt_data64_to_text}) {
      const auto write = [&](char* text) {
        return writer(c.bytes.data(), c.width, length(c.bytes), c.radix, c.min_digits, text);
      };
      EXPECT_EQ(field_from(c.width, write), c.expected);
    }
  }
}

TEST(ByteStrings, Input) {
  const struct {
    std::string_view text;
    int size, radix, options;
    std::string_view expected;
  } cases[] = {
      {"00fF", 1, 16, 0, "\xFF"},      {"1FF", 1, 16, 0, "\xFF:8"},       {"1FF", 3, 16, 0, "\xFF\1\0"sv},
      {"177777", 2, 8, 0, "\xFF\xFF"}, {"377777", 2, 8, 0, "\xFF\xFF:8"}, {"1 1 ", 1, 2, 0x40, "\x0A"},
      {" FF", 1, 16, 0, "\xFF:3"},     {" F_F", 1, 16, 0x12, "\xFF"},     {"  ", 1, 16, 0, "\0"sv},
      {"\tFF", 1, 16, 0x2, "\0:3"sv},  {"\n", 1, 16, 0, "\0:3"sv},        {"2", 1, 2, 0, "\0:3"sv},
      {"1", 1, 16, 84, "\0:4"sv},      {"1", 1, 10, 0, "\0:5"sv},         {"1", -1, 16, 0, ":6"},
  };
  for (const auto& c : cases) {
    for (const auto reader : {cvt_text_to_data, cvt_text_to_data64}) {
      const auto read = [&](char* bytes) {
        return reader(c.text.data(), length(c.text), c.size, c.radix, c.options, bytes);
      };
      EXPECT_EQ(field_from(c.size, read), c.expected) << c.text;
    }
  }
}

TEST(Logicals, Output) {
  constexpr int letter = cvt_logical_letter, word = cvt_logical_word;
  const struct {
    std::uint32_t value;
    int width, options;
    const char* expected;
  } cases[] = {
      {1, 3, letter, "  T"},  {2, 3, letter | word, "  F"},
      {2, 5, word, " TRUE"},  {0, 5, word, "FALSE"},
      {0, 4, word, "****:2"}, {1, 2, 0, " 0"},
      {2, 2, 0, " 1"},        {1, 2, 8, "??"},
      {1, 2, -1, "??:4"},     {1, -1, 0, ":6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(field_from(c.width,
                         [&](char* text) { return cvt_boolean_to_text(c.value, c.width, c.options, text); }),
              c.expected);
    EXPECT_EQ(
        field_from(c.width,
                   [&](char* text) { return cvt_boolean64_to_text(c.value, c.width, c.options, text); }),
        c.expected);
  }
  EXPECT_EQ(
      field_from(
          1, [](char* text) { return cvt_boolean_to_text_ex(2, 1, letter, text, cvt_ex_nonzero_is_true); }),
      "T");
}

TEST(Logicals, Input) {
  constexpr int letter = cvt_logical_letter, word = cvt_logical_word;
  const struct {
    std::string_view text;
    int options, status;
    std::int64_t value;
  } cases[] = {
      {"  .t", letter, 0, -1},
      {"TUESDAY", word, 0, -1},
      {".False.", letter, 0, 0},
      {"   ", letter, 0, 0},
      {".", letter, 1, 0},
      {". T", letter, 1, 0},
      {"1", letter, 1, 0},
      {" 0", 0, 0, 1},
      {"1", 0, 0, 0},
      {"  ", 0, 1, 0},
      {"", 0, 0, 0},
      {"T", 8, 0, 0},
      {"T", -1, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::uint32_t narrow = 99;
    std::uint64_t wide = 99;
    EXPECT_EQ(cvt_text_to_boolean(c.text.data(), length(c.text), c.options, &narrow), c.status);
    EXPECT_EQ(cvt_text_to_boolean64(c.text.data(), length(c.text), c.options, &wide), c.status);
    EXPECT_EQ(static_cast<std::int32_t>(narrow), c.value);
    EXPECT_EQ(static_cast<std::int64_t>(wide), c.value);
  }
}

}  // namespace
