// Builds the code and argument streams of an I/O list or a specifier list, as compiled code would:
//
//   Items items = Items().value(42).text("x =").array(samples);
//   for_write_seq_lis(&state, unit, flags, items.codes(), items.args());
//
// The streams end the statement, unless more() is the last call. They point at the caller's variables
// and texts, which must outlive them; only value() copies.
#pragma once

#include <bit>
#include <complex>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "qarnel/items.h"

namespace qarnel::testing {

template <class T>
constexpr int type_code_of() {
  if constexpr (std::is_integral_v<T>) {
    return (std::is_signed_v<T> ? FOR_TYPE_INTEGER1 : FOR_TYPE_UNSIGNED1) + 2 * std::countr_zero(sizeof(T));
  } else if constexpr (std::is_class_v<T>) {
    return sizeof(T) == 8 ? FOR_TYPE_COMPLEX4 : sizeof(T) == 16 ? FOR_TYPE_COMPLEX8 : FOR_TYPE_COMPLEX16;
  } else {
    return sizeof(T) == 4 ? FOR_TYPE_REAL4 : sizeof(T) == 8 ? FOR_TYPE_REAL8 : FOR_TYPE_REAL16;
  }
}

class Items {
 public:
  using Dimensions = std::initializer_list<for_item_dimension>;

  // A constant, passed in the argument stream itself.
  template <class T>
  Items& value(T constant, int type = type_code_of<T>()) {
    const std::size_t first = args_.size();
    args_.resize(first + (sizeof(T) + 7) / 8);
    std::memcpy(&args_[first], &constant, sizeof(T));
    return raw(type, FOR_CLASS_VALUE);
  }

  Items& logical(bool truth) { return value(truth ? -1 : 0, FOR_TYPE_LOGICAL4); }

  template <class T>
  Items& variable(T& scalar, int type = type_code_of<T>()) {
    return raw(type, FOR_CLASS_ADDRESS, {word(&scalar)});
  }

  // A character scalar. A READ stores into the viewed string.
  Items& text(std::string_view string) {
    return raw(FOR_TYPE_CHARACTER, FOR_CLASS_STRING, {std::ssize(string), word(string.data())});
  }

  // A character array: `storage` cut into elements of `length`.
  Items& texts(std::string_view storage, std::int64_t length) {
    return raw(FOR_TYPE_CHARACTER, FOR_CLASS_SIZED_ARRAY,
               {std::ssize(storage), word(storage.data()), length});
  }

  // A C array, std::array, std::vector or std::span.
  template <class Range, class T = std::remove_cvref_t<decltype(*std::data(std::declval<Range&>()))>>
  Items& array(Range&& range, int type = type_code_of<T>()) {
    return raw(type, FOR_CLASS_ARRAY, {std::ssize(range) * std::int64_t{sizeof(T)}, word(std::data(range))});
  }

  // Dimensions are {lower, upper, stride in bytes}.
  template <class T>
  Items& section(T* first, Dimensions dimensions, int type = type_code_of<T>()) {
    return raw(type, FOR_CLASS_SECTION, {std::ssize(dimensions), word(first)}).bounds(dimensions);
  }

  Items& text_section(const char* first, std::int64_t length, Dimensions dimensions) {
    raw(FOR_TYPE_CHARACTER, FOR_CLASS_SIZED_SECTION, {std::ssize(dimensions), word(first), length});
    return bounds(dimensions);
  }

  Items& raw(int type, int item_class, std::initializer_list<std::int64_t> words = {}) {
    args_.insert(args_.end(), words);
    return append_code(type, item_class);
  }

  // Makes the item just added an entry of a specifier list: Items().text("OLD").as(status_code).
  template <class Code>
  Items& as(Code specifier) {
    return append_code(static_cast<int>(specifier), 0);
  }

  // Ends only this call: an item call follows.
  Items& more() {
    codes_.back().type = FOR_TYPE_MORE;
    return *this;
  }

  const for_item_code* codes() const { return codes_.data(); }
  const std::int64_t* args() const { return args_.data(); }

  static std::int64_t word(const void* address) { return reinterpret_cast<std::intptr_t>(address); }

 private:
  Items& append_code(int first, int second) {
    codes_.insert(codes_.end() - 1, {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
    return *this;
  }

  Items& bounds(Dimensions dimensions) {
    for (const auto& [lower, upper, stride] : dimensions) args_.insert(args_.end(), {lower, upper, stride});
    return *this;
  }

  std::vector<for_item_code> codes_{{FOR_TYPE_END, 0}};
  std::vector<std::int64_t> args_;
};

}  // namespace qarnel::testing
