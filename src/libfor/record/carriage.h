// Carriage control: what is written before and after the text of a record.
#pragma once

#include <string_view>

#include "libfor/unit/file_table.h"
#include "libfor/unit/lub.h"

namespace qarnel {

// How a record is to end.
enum class Ending {
  line,
  prompt,      // "$"
  unfinished,  // non-advancing text, on its way to a console
};

struct Carriage {
  std::string_view before;
  std::string_view text;
  std::string_view terminator;
  std::string_view after;
  // The marks of the file once the record is written.
  Line line;
  bool unfinished_line;
};

// The carriage-control character of a prompt: a blank becomes "$", and "+" a NUL.
char prompt_control(char control);

Carriage control_carriage(const for_lub& unit, std::string_view text, Ending ending);

}  // namespace qarnel
