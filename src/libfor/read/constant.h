// A constant of list-directed or namelist input, and how it gets into an item of any type.
#pragma once

#include <cstdint>
#include <string_view>

#include "cvt/digits.h"
#include "libfor/core/error.h"
#include "libfor/format/edit.h"
#include "libfor/unit/item.h"

namespace qarnel {

struct Constant {
  enum class Kind : std::uint8_t {
    integer,  // a number with neither point nor exponent letter
    real,
    logical,    // the text starts with the T or F, or with a period before it
    character,  // the text is without its delimiters
  };

  Kind kind;
  std::string_view text;
};

constexpr bool is_sign(int c) { return c == '+' || c == '-'; }
constexpr bool is_logical_letter(int c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }
constexpr bool starts_special_value(int c) { return c == 'I' || c == 'i' || c == 'N' || c == 'n'; }
constexpr bool is_exponent_letter(int c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

// Where the digits from `at` on end.
inline std::size_t skip_digits(std::string_view text, std::size_t at) {
  for (std::uint64_t unused = 0; at + 8 <= text.size() && cvt::read_eight_digits(&text[at], unused);) at += 8;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

// Stores into a scalar or into one part of a complex number. Of the context, which must have no scale
// factor, the decimal and rounding modes count. Numbers and logicals stand in for each other unless
// `strict_logical` is set. The errors are 59 for a character item, and 61 and 64.
Error store_constant(const Constant& constant, const Value& item, const EditContext& context,
                     bool strict_logical);

// Stores a number of any form into an integer or logical item, without its fraction.
Error for__lis_store_integer(std::string_view number, const Value& item, const EditContext& context);

}  // namespace qarnel
