// The values of specifiers: keywords, numbers and texts, and the names of devices.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "libfor/unit/item.h"
#include "platform/file.h"
#include "qarnel/statement.h"

namespace qarnel {

bool equal_ignoring_case(std::string_view a, std::string_view b);

// The value code of a keyword, in any case and with trailing blanks; 0 when the specifier has no such
// keyword.
std::uint8_t for__keyword_value(int specifier, std::string_view text);

// The first keyword with this value code; empty when there is none.
std::string_view keyword_text(int specifier, std::uint8_t value);

bool takes_keywords(int specifier);

// The value of a specifier that is not a character item.
std::int64_t specifier_number(const for_item_desc& item);

// A character item, or any other item as the start of a terminated text.
std::string_view specifier_text(const for_item_desc& item);

struct for_device_entry {
  std::string_view name;
  platform::StandardStream stream = platform::StandardStream::none;
  bool takes_extension = true;      // CON.TXT is the console, but ERR.TXT is a file
  std::string_view true_name = {};  // of the device that this one is an alias of
};

// The device that a file name stands for, or null.
const for_device_entry* for__device_code(std::string_view name);

}  // namespace qarnel
