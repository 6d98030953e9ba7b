// The text and severity of every message. A message catalog, where one is installed, replaces the texts.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string_view>

#include "libfor/core/error.h"
#include "libfor/core/text.h"

namespace qarnel {

enum class Severity { none, info, warning, error, severe };

// Messages that are parts of other texts, and never reported themselves.
enum class Phrase : std::int32_t {
  first_prefix = 450,  // One for each severity.
  tag = 455,
  not_found = 500,
  no_system_text = 504,
  caption = 505,
  common_not_allocated = 506,
  common_current_size = 508,
  common_declared_size = 509,
  unknown = 513,
  line_and_position = 514,
  common_headline = 515,
  common_allocation_failure = 516,
  common_inconsistent_size = 517,
  program_terminated = 521,
  return_code = 522,
  file_name_missing = 523,
  unit_prompt = 524,
};

// The value for one printf conversion of a message; "%.*s" takes two, a length and a text.
struct FillIn {
  FillIn() = default;
  FillIn(std::int32_t value) : integer(value) {}
  FillIn(std::string_view value) : text(value), is_text(true) {}
  FillIn(const char* value) : FillIn(std::string_view(value ? value : "(null)")) {}

  std::string_view text;
  std::int32_t integer = 0;
  bool is_text = false;
};

using FillIns = std::span<const FillIn>;

// The fill-ins of a C caller, taken as the message's conversions direct.
class VariadicFillIns {
 public:
  VariadicFillIns(std::int32_t message, std::va_list arguments);
  operator FillIns() const { return {values_.data(), count_}; }

 private:
  std::array<FillIn, 5> values_;
  std::size_t count_ = 0;
};

struct for_message_entry {
  std::int32_t number;
  Severity severity;
  std::string_view text;
};

// The built-in entry, or null.
const for_message_entry* for__find_message(std::int32_t number);

// Appends a message; an unknown number gives "Message not found". Spare fill-ins are ignored. Where they
// are too few or of the wrong types, the text is appended with its conversions as they stand.
void for__message_text(Text& out, std::int32_t number, FillIns fill_ins);

// The same for an Error or a Phrase: append_message(text, Error::file_not_found, unit, name).
template <class Number, class... Values>
void append_message(Text& out, Number number, const Values&... values) {
  const std::array<FillIn, sizeof...(Values)> fill_ins{FillIn(values)...};
  for__message_text(out, static_cast<std::int32_t>(number), fill_ins);
}

// How every message names a unit's file: by its name, or where it has none by the text of Phrase::unknown in
// quotation marks.
void append_file_text(Text& out, std::string_view name);

// The built-in texts serve from here on, but for the tag and the caption.
void for__unload_message_catalog();

}  // namespace qarnel
