// The last I/O error of the process, for ERRSNS, GERROR and PERROR. It has a lock of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "libfor/core/text.h"

namespace qarnel {

// In the order of ERRSNS.
struct ErrorWords {
  std::int32_t io_err = 0;
  std::int32_t sys_err = 0;
  std::int32_t stat = 0;
  std::int32_t unit = 0;
  std::int32_t cond = 0;
};

struct for_last_error {
  ErrorWords words;
  // The specifier at fault in errors 103 and 104; terminated.
  char specifier_name[65] = {};
};

for_last_error last_error();

// Returns the words that it replaces. Without a specifier name the earlier one stays.
ErrorWords set_last_error(const ErrorWords& words, std::string_view specifier_name = {});

// Appends the C library's text for the system error where there is one, or else the error's message with
// the unit and its file name; nothing when there was no error.
void for__last_error_text(Text& out, const for_last_error& error, std::string_view file_name);

}  // namespace qarnel
