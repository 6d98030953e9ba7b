// Filling and copying the few bytes of a field. At these sizes a call of memset or memcpy costs more than
// the conversion does, so short runs are two moves that overlap.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

#include "cvt/text.h"

namespace qarnel::cvt {

template <std::size_t Size>
void copy_ends(char* to, const char* from, std::size_t count) {
  std::memcpy(to, from, Size);
  std::memcpy(to + count - Size, from + count - Size, Size);
}

[[gnu::always_inline]] inline void copy(char* to, const char* from, std::size_t count) {
  if (count < 4) {
    if (count == 0) return;
    to[count / 2] = from[count / 2];
    copy_ends<1>(to, from, count);
  } else if (count <= 8) {
    copy_ends<4>(to, from, count);
  } else if (count <= 16) {
    copy_ends<8>(to, from, count);
  } else if (count <= 32) {
    copy_ends<16>(to, from, count);
  } else {
    std::memcpy(to, from, count);
  }
}

template <std::size_t Size>
void fill_ends(char* to, char c, std::size_t count) {
  std::memset(to, c, Size);
  std::memset(to + count - Size, c, Size);
}

[[gnu::always_inline]] inline void fill(char* to, char c, std::size_t count) {
  if (count < 4) {
    if (count == 0) return;
    to[count / 2] = c;
    fill_ends<1>(to, c, count);
  } else if (count <= 8) {
    fill_ends<4>(to, c, count);
  } else if (count <= 16) {
    fill_ends<8>(to, c, count);
  } else if (count <= 32) {
    fill_ends<16>(to, c, count);
  } else {
    std::memset(to, c, count);
  }
}

inline void fill_with_blanks(std::span<char> field) { fill(field.data(), ' ', field.size()); }

[[gnu::cold]] inline Status fill_with_stars(std::span<char> field) {
  fill(field.data(), '*', field.size());
  return cvt_too_narrow;
}

// For text that is known to fit.
inline void justify_right(std::string_view text, std::span<char> field) {
  fill_with_blanks(field);
  copy(field.data() + field.size() - text.size(), text.data(), text.size());
}

}  // namespace qarnel::cvt
