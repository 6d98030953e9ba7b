// Working out which file a unit stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "libfor/unit/keywords.h"
#include "libfor/unit/lub.h"

namespace qarnel {

struct NameRequest {
  std::int32_t unit = 0;
  Style style;
  std::optional<std::string_view> file = {};
  std::optional<std::string_view> directory = {};
  bool scratch = false;    // creates a temporary file
  bool connected = false;  // the unit has a file, and so no default name
};

struct ResolvedName {
  FileName name;
  const for_device_entry* device = nullptr;
  platform::StandardStream standard = platform::StandardStream::none;  // its handle serves; nothing is opened
  bool unchanged = false;  // nothing names another file than the one that the unit has
  FileName answer;         // what the command line or the user gave, if they were asked
};

// Error 43 for a name that is too long. Even then the result has as much of it as fits, for the message.
Error for__unit_file_name(const NameRequest& request, ResolvedName& result);

// The variable that can name the file of READ, ACCEPT, TYPE or PRINT, if it is set and the style heeds it.
std::optional<std::string_view> unnumbered_unit_file(std::int32_t unit, const Style& style);

// The next command-line argument, or else the user's answer on the console.
Error for__prompt_file_name(std::int32_t unit, const Style& style, FileName& name);

// Leading blanks, and trailing blanks and NULs, are no part of a name.
std::string_view trim_name(std::string_view name);

}  // namespace qarnel
