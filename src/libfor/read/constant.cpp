#include "libfor/read/constant.h"

#include <algorithm>

#include "libfor/format/data_edit.h"

namespace qarnel {
namespace {

using Kind = Constant::Kind;
using Bits = unsigned __int128;
using Whole = __int128;

// With no digits, so that a number without a point is a whole one.
constexpr Edit number_edit{.descriptor = Descriptor::g};
constexpr Edit word_edit{.descriptor = Descriptor::g, .logical_text = true};

struct RealFormat {
  std::uint8_t type_code;
  int fraction_bits;
  int exponent_bits;
};

constexpr RealFormat double_format{FOR_TYPE_REAL8, 52, 11};
constexpr RealFormat quad_format{FOR_TYPE_REAL16, 112, 15};

// Works on the bits, which leaves the floating-point flags alone. What no item can hold, infinities and NaNs
// included, comes out as some other such number.
Whole truncated(Bits real, const RealFormat& format) {
  constexpr int beyond_any_item = 65;
  const int bias = (1 << (format.exponent_bits - 1)) - 1;
  const int exponent = static_cast<int>(real >> format.fraction_bits & (2 * bias + 1)) - bias;
  if (exponent < 0) return 0;

  const Bits one = Bits{1} << format.fraction_bits;
  const Bits significand = one | (real & (one - 1));
  const int shift = std::min(exponent, beyond_any_item) - format.fraction_bits;
  const auto magnitude = static_cast<Whole>(shift < 0 ? significand >> -shift : significand << shift);
  return real >> (format.fraction_bits + format.exponent_bits) ? -magnitude : magnitude;
}

// The item keeps the low bytes of a 32-bit or 64-bit result. Out of that range only the top bit is set.
std::int64_t narrowed(Whole number, int type_code) {
  if (type_code == FOR_TYPE_UNSIGNED8) {
    return number >= 0 && number <= UINT64_MAX ? static_cast<std::int64_t>(number) : INT64_MIN;
  }
  const bool wide = item_types[type_code].size == 8 || type_code == FOR_TYPE_UNSIGNED4;
  const std::int64_t least = wide ? INT64_MIN : INT32_MIN;
  return number >= least && number <= ~least ? static_cast<std::int64_t>(number) : least;
}

// A logical item takes a character constant that holds an integer, unless its code is FOR_TYPE_LOGICAL.
Error store_quoted_integer(std::string_view text, const Value& item) {
  if (item.type_code == FOR_TYPE_LOGICAL) return Error::input_conversion;
  std::int32_t number = 0;
  const Value temporary{reinterpret_cast<char*>(&number), sizeof number, FOR_TYPE_INTEGER4};
  if (Error e = for__format_input_item(number_edit, {}, text, temporary); failed(e)) return e;
  store_integer(item, number);
  return Error::none;
}

}  // namespace

Error for__lis_store_integer(std::string_view number, const Value& item, const EditContext& context) {
  const RealFormat& format = item_types[item.type_code].size == 8 ? quad_format : double_format;
  Bits real = 0;
  const Value temporary{reinterpret_cast<char*>(&real), item_types[format.type_code].size, format.type_code};
  if (Error e = for__format_input_item(number_edit, context, number, temporary); failed(e)) return e;
  store_integer(item, narrowed(truncated(real, format), item.type_code));
  return Error::none;
}

Error store_constant(const Constant& constant, const Value& item, const EditContext& context,
                     bool strict_logical) {
  const auto [kind, text] = constant;
  if (is_character(item.type_code)) {
    return kind == Kind::character ? for__format_input_item(word_edit, context, text, item)
                                   : Error::list_syntax;
  }
  const bool logical_item = is_logical(item.type_code);
  if (kind == Kind::character)
    return logical_item ? store_quoted_integer(text, item) : Error::input_conversion;
  if (strict_logical && logical_item != (kind == Kind::logical)) return Error::input_conversion;

  const bool real_item = is_real_or_complex(item.type_code);
  if (!real_item && !is_integer_or_logical(item.type_code)) return Error::input_conversion;
  if (kind == Kind::logical) return for__format_input_item(word_edit, context, text, item);
  if (real_item || (kind == Kind::integer && !logical_item)) {
    return for__format_input_item(number_edit, context, text, item);
  }
  return for__lis_store_integer(text, item, context);
}

}  // namespace qarnel
