// Death tests for what a run-time error prints and how it ends the process.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace qarnel::testing {

// A POSIX parent sees only the low byte of a status.
inline ::testing::ExitedWithCode exits_with(int status) {
#ifndef _WIN32
  status &= 0xFF;
#endif
  return ::testing::ExitedWithCode(status);
}

// Matches the whole of standard error, given with plain line feeds; the library writes CR LF.
inline ::testing::Matcher<const std::string&> prints(std::string text) {
#ifndef _WIN32
  // On Windows the capture is read in text mode.
  for (std::size_t at = 0; (at = text.find('\n', at)) != text.npos; at += 2) text.insert(at, "\r");
#endif
  return ::testing::Eq(text);
}

}  // namespace qarnel::testing
