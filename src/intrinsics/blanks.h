// A caller's character value as a view, and its blanks. Fixed-length variables are mostly padding, so
// blanks are skipped a word at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "libfor/core/unaligned.h"

namespace qarnel {

inline std::string_view as_text(const char* address, std::int64_t length) {
  return {address, static_cast<std::size_t>(std::max<std::int64_t>(length, 0))};
}

using TextWord = std::uint64_t;
constexpr TextWord blank_word = 0x2020'2020'2020'2020;

inline std::string_view without_leading_blanks(std::string_view text) {
  while (text.size() >= sizeof(TextWord) && load_as<TextWord>(text.data()) == blank_word) {
    text.remove_prefix(sizeof(TextWord));
  }
  while (text.starts_with(' ')) text.remove_prefix(1);
  return text;
}

inline std::string_view without_trailing_blanks(std::string_view text) {
  while (text.size() >= sizeof(TextWord) &&
         load_as<TextWord>(text.data() + text.size() - sizeof(TextWord)) == blank_word) {
    text.remove_suffix(sizeof(TextWord));
  }
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

}  // namespace qarnel
