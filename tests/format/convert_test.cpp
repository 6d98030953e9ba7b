/*
 * Converts blocks of values between their form in memory and in a file, and compares the bytes in
 * both directions. A Conversion is built from a type code and a data representation; to_file and
 * from_file then work on whole blocks and return the number of values that failed.
 */
#include "libfor/format/convert.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace qarnel {
namespace {

using namespace std::string_literals;
using enum for_convert_kind;

// Gives the value as it lies in memory, so expected strings made with it follow the host's byte
// order.
template <class T>
std::string bytes_of(T value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

TEST(Conversion, ReversesEachValueOfABlock) {
  for (const int type : {FOR_TYPE_LOGICAL2, FOR_TYPE_INTEGER4, FOR_TYPE_COMPLEX8, FOR_TYPE_REAL16}) {
    const Conversion conversion(type, {native, true});
    const std::size_t size = conversion.value_size();
    ASSERT_EQ(size, item_types[type].size);
    // Lengths that are no multiple of the value size leave a tail, which must be copied
    // unreversed.
    for (std::size_t length = 0; length < 70; ++length) {
      std::vector<char> memory(length), file(length);
      std::iota(memory.begin(), memory.end(), 1);
      std::vector<char> expected = memory;
      for (std::size_t i = 0; i + size <= length; i += size) std::reverse(&expected[i], &expected[i] + size);
      EXPECT_EQ(conversion.to_file(memory.data(), file.data(), length), 0u);
      EXPECT_EQ(file, expected);
      // Source and destination are the same block, so this also checks conversion in place.
      EXPECT_EQ(conversion.from_file(file.data(), file.data(), length), 0u);
      EXPECT_EQ(file, memory);
    }
  }
}

TEST(Conversion, ChoosesTheFileFormatByTypeAndUnit) {
  // The s suffix keeps the zero bytes, at which a plain literal would end.
  const std::string vax_one = "\x80\x40\0\0"s;
  const struct {
    int type;
    DataRepresentation representation;
    std::string memory, file;
  } cases[] = {
      {FOR_TYPE_CHARACTER, {ibm, true}, "abcd", "abcd"},
      {FOR_TYPE_INTEGER4, {vax_d}, bytes_of(1), bytes_of(1)},
      {FOR_TYPE_INTEGER4, {cray, true}, bytes_of(1), "\0\0\0\1"s},
      {FOR_TYPE_REAL4, {fgx}, bytes_of(1.0f), vax_one},
      {FOR_TYPE_REAL8, {fdx}, bytes_of(1.0), vax_one + "\0\0\0\0"s},
      {FOR_TYPE_REAL8, {vax_g}, bytes_of(1.0), "\x10\x40\0\0\0\0\0\0"s},
      {FOR_TYPE_COMPLEX4, {ibm, true}, bytes_of(1.0f) + bytes_of(-2.0f), "\x41\x10\0\0\xC1\x20\0\0"s},
      {FOR_TYPE_REAL16, {ibm, true}, "0123456789abcdef", "fedcba9876543210"},
      {FOR_TYPE_REAL4, {cray, true}, bytes_of(1.0f), bytes_of(1.0f)},
      {FOR_TYPE_REAL8, {cray, true}, bytes_of(1.0), "\x40\x01\x80\0\0\0\0\0"s},
      {FOR_TYPE_REAL_VAX_F, {}, vax_one, bytes_of(1.0f)},
      {FOR_TYPE_REAL_VAX_F, {native, true}, vax_one, "\x3F\x80\0\0"s},
      {FOR_TYPE_REAL_VAX_F, {vax_d}, vax_one, vax_one},
  };
  for (const auto& [type, representation, memory, file] : cases) {
    const Conversion conversion(type, representation);
    // A conversion is needed exactly when the two forms differ.
    EXPECT_EQ(conversion.needed(), memory != file);
    std::string result(memory.size(), '?');
    EXPECT_EQ(conversion.to_file(memory.data(), result.data(), result.size()), 0u);
    EXPECT_EQ(result, file);
    EXPECT_EQ(conversion.from_file(file.data(), result.data(), result.size()), 0u);
    EXPECT_EQ(result, memory);
  }
}

// 3e38f is beyond the largest VAX value of four bytes, about 1.7e38. A failure must not stop the
// block: the 1.0f behind it is converted both ways.
TEST(Conversion, CountsFailuresAndGoesOn) {
  const Conversion conversion(FOR_TYPE_REAL4, {vax_d});
  std::string block = bytes_of(3e38f) + bytes_of(1.0f);
  EXPECT_EQ(conversion.to_file(block.data(), block.data(), block.size()), 1u);
  const std::string reserved_operand = "\0\x80\1\2"s;
  block.replace(0, 4, reserved_operand);
  // The pattern that cannot be converted stays as it was.
  EXPECT_EQ(conversion.from_file(block.data(), block.data(), block.size()), 1u);
  EXPECT_EQ(block, reserved_operand + bytes_of(1.0f));
}

}  // namespace
}  // namespace qarnel
