/*
 * Turns environment variables into defaults and per-unit choices for connections. The numeric
 * defaults are read together by for__read_io_env and handed out by io_defaults, which shows them
 * as not set until that has run. F_UFMTENDIAN and FOR_FMT_TERMINATOR are parsed once, under a
 * lock, when a unit first needs them; the other variables are looked up at each call.
 * for__set_convert lays its sources over one representation, later ones winning: CONVERT=,
 * F_UFMTENDIAN, the variable for the file's extension, then the one for the unit number.
 */
#include "libfor/connect/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>

#include "cvt/text.h"
#include "libfor/core/environment.h"
#include "libfor/core/report.h"

namespace qarnel {
namespace {

// Written without a lock, so for__read_io_env has to finish before another thread reads it.
IoDefaults defaults;

// An unset variable gives 0. A malformed, negative or too large value gives erroneous, to be dealt
// with by whoever uses the default: with a limit of 127, "127" is taken and "128" becomes -1.
std::int32_t read_default(const char* variable, std::int32_t most) {
  const auto text = environment_value(variable);
  std::int64_t value = 0;
  if (text && cvt::read_signed(*text, cvt_skip_blanks, value) != cvt_ok) return IoDefaults::erroneous;
  return value < 0 || value > most ? IoDefaults::erroneous : static_cast<std::int32_t>(value);
}

// Removes and returns what stands before the separator, or all of the text when there is none.
std::string_view split_off(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  // The clamp covers text without a separator, where head is all of it. Text ending in the
  // separator also leaves nothing behind, so a caller that minds must look for that beforehand.
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

// Read as atoi reads it: white space, a sign, then digits up to the first other character; 0 without digits.
std::int32_t leading_number(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  std::int32_t number = 0;
  // from_chars leaves number untouched when it fails, so digits that overflow 32 bits give 0, just
  // as no digits do.
  std::from_chars(text.begin(), text.end(), number);
  return negative ? -number : number;
}

// A value must not be 0, since choice_for uses 0 for "no choice".
struct Choice {
  std::string_view name;
  std::uint8_t value;
};

// A variable that makes a choice for all units, for some, or for both: "little;big:10,20-25". It is read
// when it is first needed.
class UnitChoices {
 public:
  // A list that names no choice gets the first.
  constexpr UnitChoices(const char* variable, std::span<const Choice> choices, void (*complain)())
      : variable_(variable), choices_(choices), complain_(complain) {}

  // 0 when the variable says nothing about the unit.
  std::uint8_t choice_for(std::int32_t unit) {
    // load has released the lock by the time complain_ runs. With "little;big:10,20-25", unit 22
    // gets big and unit 7 gets little.
    if (!load()) complain_();
    const auto holds_unit = [&](const Range& range) { return range.low <= unit && unit <= range.high; };
    return std::any_of(ranges_, ranges_ + range_count_, holds_unit) ? listed_ : others_;
  }

 private:
  struct Range {
    std::int32_t low = 0;
    std::int32_t high = 0;
  };

  // False, once, for a value that is malformed.
  bool load() {
    platform::Guard guard(lock_);
    // loaded_ is set before the parse, so a malformed value is parsed and complained about only
    // once. A second thread waits at the lock until the fields are complete; after that they do
    // not change.
    if (std::exchange(loaded_, true) || parse(environment_value(variable_).value_or(""))) return true;
    // A failed parse may have stored part of the value. Clearing these two makes the answer 0 for
    // every unit; listed_ can stay, as no range leads to it.
    others_ = range_count_ = 0;
    return false;
  }

  // A lone name applies to all units. Otherwise the name before ';' goes to others_, the name
  // before ':' to listed_, and the rest must be a list of units, so "big:" is malformed.
  bool parse(std::string_view text) {
    if (text.empty() || choose(text, others_)) return true;
    if (text.find(';') != text.npos && !choose(split_off(text, ';'), others_)) return false;
    listed_ = choices_[0].value;
    if (text.find(':') != text.npos && !choose(split_off(text, ':'), listed_)) return false;
    // split_off would swallow a final comma unnoticed, so it is refused here.
    if (text.empty() || text.ends_with(',')) return false;
    while (!text.empty()) {
      // The count is tested before it indexes ranges_, which makes a 65th entry malformed instead
      // of writing past the array.
      if (range_count_ == std::size(ranges_) || !parse_range(split_off(text, ','), ranges_[range_count_++]))
        return false;
    }
    return true;
  }

  // Names must match exactly, case included. Without a match, value keeps what it held.
  bool choose(std::string_view name, std::uint8_t& value) const {
    const auto found = std::ranges::find(choices_, name, &Choice::name);
    if (found != choices_.end()) value = found->value;
    return found != choices_.end();
  }

  // "10" becomes 10 to 10. "20-" fails because nothing is left to parse for the upper end, and
  // "25-20" fails because the ends are reversed.
  static bool parse_range(std::string_view text, Range& range) {
    const bool single = text.find('-') == text.npos;
    const std::string_view low = split_off(text, '-');
    return parse_unit(low, range.low) && parse_unit(single ? low : text, range.high) &&
           range.low <= range.high;
  }

  static bool parse_unit(std::string_view digits, std::int32_t& unit) {
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), unit);
    // All of the text must be digits and fit 32 bits. The minus sign needs its own test because
    // from_chars accepts one.
    return error == std::errc{} && end == digits.end() && !digits.starts_with('-');
  }

  const char* variable_;
  std::span<const Choice> choices_;
  void (*complain_)();

  platform::Lock lock_;
  bool loaded_ = false;
  std::uint8_t others_ = 0;
  std::uint8_t listed_ = 0;
  std::uint8_t range_count_ = 0;
  Range ranges_[64];
};

template <class Keyword>
constexpr Choice choice(std::string_view name, Keyword value) {
  return {name, static_cast<std::uint8_t>(value)};
}

// The order matters: a bare list such as "10,20" gets the first entry, here big.
constexpr Choice byte_orders[] = {choice("big", Convert::big_endian),
                                  choice("little", Convert::little_endian)};
// constinit has the object ready before any dynamic initialization runs, so a unit opened that
// early can use it.
constinit UnitChoices byte_order("F_UFMTENDIAN", byte_orders, [] { report(Error::endian_syntax); });

constexpr Choice terminators[] = {choice("CR", for_record_type::stream_cr),
                                  choice("LF", for_record_type::stream_lf),
                                  choice("CRLF", for_record_type::stream_crlf)};
constinit UnitChoices line_end("FOR_FMT_TERMINATOR", terminators, [] {
  report(Error::warning_text, "FOR_FMT_TERMINATOR environment variable was ignored:erroneous syntax");
});

// The table follows the order of the Convert enumerators, which count from 1. A value of 0 means
// not given and leaves the representation as earlier sources set it.
void apply(Convert convert, DataRepresentation& representation) {
  using enum for_convert_kind;
  constexpr DataRepresentation by_keyword[] = {{native, true}, {native}, {vax_d}, {vax_g}, {ibm, true},
                                               {cray, true},   {fdx},    {fgx},   {native}};
  if (given(convert)) representation = by_keyword[static_cast<int>(convert) - 1];
}

// Unlike a specifier, a variable may not have trailing blanks.
Error apply(std::optional<std::string_view> value, DataRepresentation& representation) {
  if (!value) return Error::none;
  const auto convert =
      static_cast<Convert>(value->ends_with(' ') ? 0 : for__keyword_value(FOR_SPEC_CONVERT, *value));
  apply(convert, representation);
  return given(convert) ? Error::none : Error::inconsistent_parameters;
}

// Searching for separators along with the dot keeps a dot in a directory name from counting:
// "a.b/data" has no extension. For "run.dat" FORT_CONVERT.dat is tried first, then
// FORT_CONVERT_dat.
std::optional<std::string_view> convert_by_extension(std::string_view name) {
  const std::size_t dot = name.find_last_of(".\\/");
  if (dot == name.npos || name[dot] != '.' || dot + 1 == name.size()) return std::nullopt;
  for (const char* prefix : {"FORT_CONVERT.", "FORT_CONVERT_"}) {
    Text variable;
    variable.append(prefix);
    variable.append(name.substr(dot + 1));
    if (const auto value = environment_value(variable.c_str())) return value;
  }
  return std::nullopt;
}

}  // namespace

void for__read_io_env() {
  defaults = {.block_size = read_default("FORT_BLOCKSIZE", 0x7FFF'C000),
              .buffer_count = read_default("FORT_BUFFERCOUNT", 127),
              .formatted_recl = read_default("FORT_FMT_RECL", INT32_MAX),
              .unformatted_recl = read_default("FORT_UFMT_RECL", INT32_MAX)};
}

const IoDefaults& io_defaults() { return defaults; }

Error for__set_convert(const for_lub& unit, Convert convert, DataRepresentation& representation) {
  if (convert > Convert::native) report_inconsistency("for_open", 2944);
  apply(convert, representation);
  // A choice of 0 passes through apply without effect, so CONVERT= stands for units the variable
  // does not mention.
  apply(static_cast<Convert>(byte_order.choice_for(unit.number())), representation);
  if (Error e = apply(convert_by_extension(unit.file_name.view()), representation); failed(e)) return e;
  Text variable;
  variable.format("FORT_CONVERT%d", unit.number());
  return apply(environment_value(variable.c_str()), representation);
}

for_record_type for__fmt_terminator(std::int32_t unit) {
  return static_cast<for_record_type>(line_end.choice_for(unit));
}

// The variable lists the units that are not to have the hint, and only the text up to its first
// blank counts. Empty items are skipped.
bool wants_random_access_hint(std::int32_t unit) {
  std::string_view value = trim_name(environment_value("FOR_DO_NOT_CASHE_DIRECT_FILE").value_or(""));
  for (std::string_view list = split_off(value, ' '); !list.empty();) {
    std::string_view item = split_off(list, ',');
    if (item.empty()) continue;
    // "3-" is the range 3 to 0, which holds no unit.
    const bool range = item.find('-') != item.npos;
    // Splitting removes the dash, so range has to be worked out first. "5-9" covers 5 to 9, "7"
    // covers only 7, and "-5" covers 0 to 5 because the empty lower end reads as 0.
    const std::int32_t low = leading_number(split_off(item, '-'));
    if (low <= unit && unit <= (range ? leading_number(item) : low)) return false;
  }
  return true;
}

}  // namespace qarnel
