// What INQUIRE answers, specifier by specifier.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "libfor/unit/lub.h"
#include "platform/path.h"
#include "qarnel/statement.h"

namespace qarnel {

// What a statement has found out about its unit or its file.
struct Findings {
  for_stmt_flags flags = 0;
  std::optional<std::int64_t> id = {};
  bool exists = false;
  FileName full_name = {};  // empty in an inquiry by unit
  std::optional<platform::PathInfo> path = {};
  for_lub* unit = nullptr;
  bool in_use = false;  // the inquiry comes from within the I/O list of a statement on that unit
};

// The first alternative leaves the variable as it is.
using Reply = std::variant<std::monostate, std::string_view, std::int64_t, Error>;

class Respondent;

struct Question {
  for_spec_code specifier;
  Reply (*answer)(const Respondent&);
  // What a message about the variable names as the place that answered.
  const char* source = "for_inquire";

  Reply ask(const Findings& findings) const;
};

// In the order in which they are answered, which shows when one of them fails.
std::span<const Question> questions();

}  // namespace qarnel
