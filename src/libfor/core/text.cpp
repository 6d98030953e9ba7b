#include "libfor/core/text.h"

#include <cstdio>

namespace qarnel {

// Adds as many of the bytes as there is memory for.
std::span<char> Text::extend(std::size_t count) {
  const std::size_t start = size();
  if (failed(reserve(start + count))) count = bytes_.capacity() - start - 1;
  static_cast<void>(bytes_.resize(start + count));
  *bytes_.end() = '\0';
  return {bytes_.data() + start, count};
}

void Text::append(std::string_view text) {
  const std::span<char> room = extend(text.size());
  std::copy_n(text.begin(), room.size(), room.begin());
}

void Text::format(const char* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  format_list(pattern, arguments);
  va_end(arguments);
}

void Text::format_list(const char* pattern, std::va_list arguments) {
  std::va_list trial;
  va_copy(trial, arguments);
  const int length = std::vsnprintf(nullptr, 0, pattern, trial);
  va_end(trial);
  const std::span<char> room = extend(std::max(length, 0));
  std::vsnprintf(room.data(), room.size() + 1, pattern, arguments);
}

void Text::truncate(std::size_t size) {
  bytes_.truncate(size);
  *bytes_.end() = '\0';
}

}  // namespace qarnel
