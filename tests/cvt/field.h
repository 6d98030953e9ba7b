// Runs a writer on a field between two guards, and shows its text and status as one string.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// "  12" for a success, "**:2" for status 2. A position that was not written shows as "?".
template <class Writer>
std::string field_from(int width, Writer write) {
  const std::string guard(40, '?');
  const std::size_t size = std::max(width, 0);
  std::string text = guard + std::string(size, '?') + guard;
  const int status = write(text.data() + guard.size());
  EXPECT_TRUE(text.starts_with(guard) && text.ends_with(guard)) << text;
  return text.substr(guard.size(), size) + (status == 0 ? "" : ":" + std::to_string(status));
}
