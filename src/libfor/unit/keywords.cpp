/*
 * Translates between the keywords of I/O specifiers and the small numbers that stand for them,
 * reads specifier arguments as numbers or text, and recognizes device names. keywords_of picks the
 * table of a specifier, and the look-ups in both directions search that table in order. The number
 * 0 is in no table and means that no keyword matched. All tables are constant, so no lock or
 * set-up call is needed.
 */
#include "libfor/unit/keywords.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "libfor/core/text.h"

namespace qarnel {
namespace {

struct for_keyword_entry {
  std::string_view text;
  std::uint8_t value;
};

using Keywords = std::span<const for_keyword_entry>;

// A number has meaning only together with its specifier: APPEND is 3 here but 1 as a position.
constexpr for_keyword_entry access[] = {
    {"SEQUENTIAL", 1}, {"DIRECT", 2}, {"APPEND", 3}, {"KEYED", 4}, {"STREAM", 5}};
constexpr for_keyword_entry action[] = {{"READ", 1}, {"READWRITE", 2}, {"WRITE", 3}};
constexpr for_keyword_entry blank[] = {{"ZERO", 1}, {"NULL", 2}};
constexpr for_keyword_entry carriage_control[] = {{"FORTRAN", 1}, {"LIST", 2}, {"NONE", 3}};
constexpr for_keyword_entry convert[] = {{"BIG_ENDIAN", 1}, {"LITTLE_ENDIAN", 2}, {"VAXD", 3},
                                         {"VAXG", 4},       {"IBM", 5},           {"CRAY", 6},
                                         {"FDX", 7},        {"FGX", 8},           {"NATIVE", 9}};
constexpr for_keyword_entry decimal[] = {{"POINT", 1}, {"COMMA", 2}};
constexpr for_keyword_entry delim[] = {{"APOSTROPHE", 1}, {"NONE", 2}, {"QUOTE", 3}};
// keyword_text takes the first entry with a number, so 1 reads back as SAVE even where the program
// wrote KEEP.
constexpr for_keyword_entry dispose[] = {{"SAVE", 1},         {"KEEP", 1},   {"DELETE", 2},
                                         {"PRINT", 3},        {"SUBMIT", 4}, {"PRINT/DELETE", 5},
                                         {"SUBMIT/DELETE", 6}};
constexpr for_keyword_entry encoding[] = {{"DEFAULT", 1}, {"UTF-8", 2}};
// No form has the number 3, for which keyword_text returns an empty string.
constexpr for_keyword_entry form[] = {{"FORMATTED", 1}, {"UNFORMATTED", 2}, {"BINARY", 4}};
constexpr for_keyword_entry no_or_yes[] = {{"NO", 1}, {"YES", 2}};
constexpr for_keyword_entry organization[] = {{"SEQUENTIAL", 1}, {"RELATIVE", 2}, {"INDEXED", 3}};
constexpr for_keyword_entry position[] = {{"APPEND", 1}, {"ASIS", 2}, {"REWIND", 3}};
constexpr for_keyword_entry record_type[] = {{"FIXED", 1},      {"VARIABLE", 2},  {"SEGMENTED", 3},
                                             {"STREAM", 5},     {"STREAM_LF", 6}, {"STREAM_CR", 7},
                                             {"STREAM_CRLF", 8}};
constexpr for_keyword_entry rounding[] = {{"UP", 1},      {"DOWN", 2},       {"ZERO", 3},
                                          {"NEAREST", 4}, {"COMPATIBLE", 5}, {"PROCESSOR_DEFINED", 6}};
constexpr for_keyword_entry share[] = {
    {"COMPAT", 1}, {"DENYNONE", 2}, {"DENYRD", 3}, {"DENYRW", 4}, {"DENYWR", 5}};
constexpr for_keyword_entry sign[] = {{"PROCESSOR_DEFINED", 1}, {"PLUS", 2}, {"SUPPRESS", 3}};
constexpr for_keyword_entry status[] = {
    {"OLD", 1}, {"NEW", 2}, {"SCRATCH", 3}, {"UNKNOWN", 4}, {"REPLACE", 5}};

Keywords keywords_of(int specifier) {
  switch (specifier) {
    case FOR_SPEC_ACCESS: return access;
    case FOR_SPEC_ACTION:
    case FOR_SPEC_MODE: return action;
    case FOR_SPEC_ASYNCHRONOUS:
    case FOR_SPEC_BUFFERED:
    case FOR_SPEC_PAD: return no_or_yes;
    case FOR_SPEC_BLANK: return blank;
    case FOR_SPEC_CARRIAGECONTROL: return carriage_control;
    case FOR_SPEC_CONVERT: return convert;
    case FOR_SPEC_DECIMAL: return decimal;
    case FOR_SPEC_DELIM: return delim;
    case FOR_SPEC_DISPOSE: return dispose;
    case FOR_SPEC_ENCODING: return encoding;
    case FOR_SPEC_FORM: return form;
    case FOR_SPEC_ORGANIZATION: return organization;
    case FOR_SPEC_POSITION: return position;
    case FOR_SPEC_RECORDTYPE: return record_type;
    case FOR_SPEC_ROUND: return rounding;
    case FOR_SPEC_SHARE: return share;
    case FOR_SPEC_SIGN: return sign;
    case FOR_SPEC_STATUS: return status;
    // With an empty table, for__keyword_value returns 0, keyword_text an empty string and
    // takes_keywords false.
    default: return {};
  }
}

using enum platform::StandardStream;

constexpr for_device_entry devices[] = {
    {"CON", output},
    {"USER", output, false, "CON"},
    {"CONIN$", input, false},
    {"CONOUT$", output, false},
    {"ERR", error, false},
    {"NUL"},
    {"PRN"},
    {"COM1"},
    {"AUX", none, true, "COM1"},
    {"LINE", none, false, "COM1"},
    {"COM2"},
    {"COM3"},
    {"COM4"},
    {"LPT1", none, false},
    {"LPT2", none, false},
    {"LPT3", none, false},
    {"LPT4", none, false},
};

}  // namespace

// Folds only the ASCII letters, whatever the locale; other bytes compare as they are. Texts of
// unequal length differ.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  return std::ranges::equal(a, b, {}, upper, upper);
}

std::uint8_t for__keyword_value(int specifier, std::string_view text) {
  // Fortran pads character values with blanks, so OLD followed by blanks still gives 1. An
  // abbreviation does not match.
  text = trim_right(text);
  for (const for_keyword_entry& keyword : keywords_of(specifier)) {
    if (equal_ignoring_case(keyword.text, text)) return keyword.value;
  }
  return 0;
}

std::string_view keyword_text(int specifier, std::uint8_t value) {
  const Keywords keywords = keywords_of(specifier);
  const auto found = std::ranges::find(keywords, value, &for_keyword_entry::value);
  return found == keywords.end() ? "" : found->text;
}

bool takes_keywords(int specifier) { return !keywords_of(specifier).empty(); }

std::int64_t specifier_number(const for_item_desc& item) {
  if (item.item_class != FOR_CLASS_VALUE) return load_integer(item.first_value());
  std::int64_t word;
  // A by-value argument is read as its whole 8-byte word, whatever its type code says, so the
  // upper half counts as well.
  std::memcpy(&word, item.address, sizeof word);
  return word;
}

std::string_view specifier_text(const for_item_desc& item) {
  if (!item.address) return {};
  // Only a character item brings its length; for another type the address must lead to text that
  // ends in a zero byte. The result is a view of that memory, not a copy.
  return is_character(item.type_code) ? item.text() : item.address;
}

const for_device_entry* for__device_code(std::string_view name) {
  // Cuts at the last dot, or nowhere if there is none. AUX.A.B leaves AUX.A, which matches no
  // device.
  const std::string_view base = name.substr(0, name.rfind('.'));
  // A lone trailing dot is no extension: "LPT1." has 5 characters, which is not more than 4 + 1,
  // so it still names the device.
  const bool has_extension = name.size() > base.size() + 1;
  for (const for_device_entry& device : devices) {
    if (equal_ignoring_case(device.name, base))
      return has_extension && !device.takes_extension ? nullptr : &device;
  }
  return nullptr;
}

}  // namespace qarnel
