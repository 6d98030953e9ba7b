// Text for people to read: put together piece by piece, and handed to Fortran variables.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <span>
#include <string_view>

#include "libfor/core/memory.h"

namespace qarnel {

// Always terminated. A line or two need no heap, and when the heap has nothing to give the text is cut
// short: running out of memory can itself be reported.
class Text {
 public:
  Text() { bytes_.data()[0] = '\0'; }

  Error reserve(std::size_t size) { return bytes_.reserve(size + 1); }
  void append(std::string_view text);
  [[gnu::format(gnu_printf, 2, 3)]] void format(const char* pattern, ...);
  void format_list(const char* pattern, std::va_list arguments);
  void truncate(std::size_t size);

  std::size_t size() const { return bytes_.size(); }
  const char* c_str() const { return bytes_.data(); }
  std::string_view view() const { return qarnel::view(bytes_); }

 private:
  std::span<char> extend(std::size_t count);

  // The terminator lies just past the size.
  Vector<char, 512> bytes_;
};

// Assigns to a character variable: cut, or padded with blanks.
inline void assign_padded(std::span<char> variable, std::string_view text) {
  const std::size_t count = std::min(text.size(), variable.size());
  std::fill(std::copy_n(text.begin(), count, variable.begin()), variable.end(), ' ');
}

// A character argument as compiled code passes it. It is empty when absent or of negative length.
template <class Char>
std::span<Char> character_argument(Char* address, std::int64_t length) {
  return {address, address && length > 0 ? static_cast<std::size_t>(length) : 0};
}

inline std::string_view text_argument(const char* address, std::int64_t length) {
  return {address, character_argument(address, length).size()};
}

inline std::string_view trim_right(std::string_view text, std::string_view characters = " ") {
  return text.substr(0, text.find_last_not_of(characters) + 1);
}

}  // namespace qarnel
