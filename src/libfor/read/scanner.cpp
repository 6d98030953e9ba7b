#include "libfor/read/scanner.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "cvt/digits.h"

namespace qarnel {
namespace {

using Shape = ListValue::Shape;
using Kind = Constant::Kind;

constexpr std::size_t longest_text = 2049;

enum CharacterClass : std::uint8_t {
  blank = 1,
  carriage_return = 2,  // a blank, except in an internal file
  separator = 4,
  closing = 8,
  nul = 16,
};

constexpr auto classes = [] {
  std::array<std::uint8_t, 256> table{};
  table[' '] = table['\t'] = table['\n'] = blank;
  table['\r'] = carriage_return;
  table[','] = table['/'] = separator;
  table[')'] = closing;
  table['\0'] = nul;
  return table;
}();

bool is_in(char c, unsigned wanted) { return classes[static_cast<unsigned char>(c)] & wanted; }

std::size_t skip_to(std::string_view text, std::size_t at, unsigned wanted) {
  while (at < text.size() && !is_in(text[at], wanted)) ++at;
  return at;
}

bool starts_logical(std::string_view text) {
  return is_logical_letter(text[0]) || (text[0] == '.' && text.size() > 1 && is_logical_letter(text[1]));
}

// Where an infinity or a NaN ends that has its first letter at `at`. Conversion checks the spelling.
std::size_t special_end(std::string_view text, std::size_t at, unsigned enders) {
  const bool nan = cvt::to_lower(text[at]) == 'n';
  for (; at < text.size() && !is_in(text[at], enders); ++at) {
    if (text[at] != '(') continue;
    if (!nan) break;
    at = std::min(text.find(')', at), text.size() - 1);
  }
  return at;
}

// The number that `text` starts with, up to one of the `enders` or a star. This only finds its extent and
// rules out the worst: conversion has the last word.
std::optional<Constant> find_number(std::string_view text, char point, unsigned enders) {
  std::size_t at = is_sign(text[0]);
  if (at < text.size() && starts_special_value(text[at])) {
    return Constant{Kind::integer, text.substr(0, special_end(text, at, enders))};
  }
  bool has_point = false;
  bool has_exponent = false;
  bool has_digit = false;  // since the last sign
  for (;; ++at) {
    const std::size_t digits = std::exchange(at, skip_digits(text, at));
    has_digit |= at != digits;
    if (at == text.size()) break;
    const char c = text[at];
    if (c == point && !has_point) {
      has_point = true;
    } else if (is_in(c, enders) || c == '*') {
      break;
    } else if (has_digit && is_sign(c)) {
      has_digit = false;
    } else if (has_digit && !has_exponent && is_exponent_letter(c)) {
      has_exponent = true;
    } else {
      return std::nullopt;
    }
  }
  if (!has_digit) return std::nullopt;
  return Constant{has_point || has_exponent ? Kind::real : Kind::integer, text.substr(0, at)};
}

}  // namespace

void ListScanner::start(Decimal decimal) {
  point_ = decimal == Decimal::comma ? ',' : '.';
  blank_class_ = source_.is_internal() ? blank : blank | carriage_return;
  const char before = source_.record().taken_before;
  after_value_ = before != '\0' && before != ',';
}

Error ListScanner::next_record() {
  if (Error e = source_.next(); failed(e)) return e;
  // An element that was never assigned to ends an internal file.
  const std::string_view text = rest();
  return source_.is_internal() && text.size() > 1 && text[1] == '\0' ? Error::end_of_file : Error::none;
}

// On success a character lies ahead.
inline Error ListScanner::for__lis_skip_blanks() {
  for (;;) {
    const std::string_view text = rest();
    std::size_t at = 0;
    while (at < text.size() && is_in(text[at], blank_class_)) ++at;
    step(at);
    if (at < text.size()) return source_.want(2 * longest_text);
    if (Error e = next_record(); failed(e)) return e;
  }
}

// Passes the separator after the last value. What follows is a null value, unless one is `found`.
inline Error ListScanner::find_value(bool& found) {
  for (;;) {
    if (Error e = for__lis_skip_blanks(); failed(e)) return e;
    const InputRecord& record = source_.record();
    const char c = record.text[record.position];
    after_slash_ = c == '/';
    found = !is_in(c, separator);
    if (c != ',') return Error::none;

    const bool starts_line =
        source_.is_internal() && record.position != 0 && record.text[record.position - 1] == '\n';
    step(1);
    if (!std::exchange(after_value_, false) || starts_line) return Error::none;
  }
}

Error ListScanner::for__lis_next_token(bool bare_text) {
  if (repeats_left_ > 0) {
    --repeats_left_;
    return Error::none;
  }
  value_.shape = Shape::null;
  if (after_slash_) return Error::none;
  if (split_) return Error::list_syntax;
  bool found = false;
  if (Error e = find_value(found); failed(e) || !found) return e;
  after_value_ = true;
  return bare_text ? scan_counted_text() : scan_counted_value();
}

void ListScanner::split_complex() {
  value_ = {Shape::single, value_.imaginary};
  repeats_left_ = 1;
  split_ = true;
}

// A number turns out to be a count only at its star. Of several counts the last one holds.
inline Error ListScanner::scan_counted_value() {
  for (;;) {
    if (Error e = for__lis_scan_value(false); failed(e)) return e;
    const bool is_number = value_.shape == Shape::single && value_.first.kind <= Kind::real;
    if (!is_number) return Error::none;
    if (!rest().starts_with('*')) {
      // A decimal comma with nothing behind it serves as the separator too.
      after_value_ = !value_.first.text.ends_with(',');
      return Error::none;
    }
    if (Error e = take_count(value_.first.text); failed(e)) return e;
  }
}

// Here only digits are a count, and only one: any other star belongs to the text.
Error ListScanner::scan_counted_text() {
  const std::string_view text = rest();
  if (const std::size_t digits = skip_digits(text, 0); digits != 0 && text.substr(digits).starts_with('*')) {
    step(digits);
    if (Error e = take_count(text.substr(0, digits)); failed(e)) return e;
  }
  return for__lis_scan_value(true);
}

// At the star.
Error ListScanner::take_count(std::string_view count) {
  std::int32_t number = 0;
  const Value variable{reinterpret_cast<char*>(&number), sizeof number, FOR_TYPE_INTEGER4};
  if (Error e = store_constant({Kind::integer, count}, variable, {}, false); failed(e)) return e;
  repeats_left_ = std::max(number, 1) - 1;
  step(1);
  return Error::none;
}

inline Error ListScanner::for__lis_scan_value(bool bare_text) {
  const std::string_view text = rest();
  value_.shape = text.empty() || is_in(text[0], blank_class_ | separator) ? Shape::null : Shape::single;
  if (value_.shape == Shape::null) return Error::none;
  if (text[0] == '\'' || text[0] == '"') return scan_quoted_text();
  if (bare_text) return scan_bare_text();
  return text[0] == '(' ? scan_complex() : scan_word(value_.first);
}

// A logical constant or a number.
inline Error ListScanner::scan_word(Constant& constant) {
  const std::string_view text = rest();
  const unsigned enders = blank_class_ | separator | closing;
  if (starts_logical(text)) {
    constant = {Kind::logical, text.substr(0, skip_to(text, 0, enders))};
  } else if (const auto number = find_number(text, point_, enders)) {
    constant = *number;
  } else {
    return Error::list_syntax;
  }
  step(constant.text.size());
  return Error::none;
}

Error ListScanner::scan_bare_text() {
  const std::string_view text = rest();
  const std::size_t length = skip_to(text, 0, blank | separator | nul);
  value_.first = {Kind::character, text.substr(0, length)};
  step(length);
  return length > longest_text ? Error::list_syntax : Error::none;
}

Error ListScanner::scan_quoted_text() {
  const char delimiter = rest()[0];
  const bool internal = source_.is_internal();
  const auto interrupts = [=](char c) { return c == delimiter || (internal && (c == '\n' || c == '\0')); };
  step(1);
  kept_.clear();
  for (;;) {
    const std::string_view text = rest();
    const std::size_t plain = std::ranges::find_if(text, interrupts) - text.begin();
    const bool at_delimiter = text.substr(plain).starts_with(delimiter);
    const bool doubled = at_delimiter && text.substr(plain + 1).starts_with(delimiter);
    if (kept_.size() + plain + doubled > longest_text) return Error::list_syntax;
    if (Error e = kept_.append(text.substr(0, plain + doubled)); failed(e)) return e;
    step(plain + at_delimiter + doubled);
    if (at_delimiter && !doubled) break;
    if (!at_delimiter && failed(next_record())) return Error::list_syntax;
  }
  value_.first = {Kind::character, view(kept_)};
  return Error::none;
}

Error ListScanner::scan_complex() {
  step(1);
  kept_.clear();
  if (Error e = scan_part(value_.first, ','); failed(e)) return e;
  const std::size_t real_length = kept_.size();
  if (Error e = scan_part(value_.imaginary, ')'); failed(e)) return e;
  value_.shape = Shape::complex;
  value_.first.text = view(kept_).substr(0, real_length);
  value_.imaginary.text = view(kept_).substr(real_length);
  return Error::none;
}

// Keeps the text, since the record may have changed by the time that the `closer` is found.
Error ListScanner::scan_part(Constant& part, char closer) {
  if (Error e = for__lis_skip_blanks(); failed(e)) return e;
  if (Error e = scan_word(part); failed(e)) return e;
  if (Error e = kept_.append(part.text); failed(e)) return e;
  if (Error e = for__lis_skip_blanks(); failed(e)) return e;
  if (!rest().starts_with(closer)) return Error::list_syntax;
  step(1);
  return Error::none;
}

}  // namespace qarnel
