// Connecting a unit to a file that C code has opened.
#include <algorithm>
#include <cctype>
#include <cerrno>

#include "libfor/connect/hold.h"
#include "libfor/connect/open.h"
#include "qarnel/portability.h"

namespace qarnel {
namespace {

// Each row is one accepted pair of keyword and value. Rows are applied in the order of the
// caller's text, so with "FORM=FORMATTED,FORM=UNFORMATTED" the second one wins.
constexpr struct Setting {
  std::string_view keyword;
  std::string_view value;
  void (*apply)(for_open_parms&);
} settings[] = {
    {"FORM", "FORMATTED", [](for_open_parms& parms) { parms.form = Form::formatted; }},
    {"FORM", "UNFORMATTED", [](for_open_parms& parms) { parms.form = Form::unformatted; }},
    {"STATUS", "OLD", [](for_open_parms& parms) { parms.status = Status::old; }},
    // The file is the caller's, and not ours to remove.
    {"STATUS", "SCRATCH", [](for_open_parms& parms) { parms.status = Status::unknown; }},
    {"STATUS", "UNKNOWN", [](for_open_parms&) {}},
    {"BLANK", "ZERO", [](for_open_parms& parms) { parms.modes.blank = Blank::zero; }},
    {"BLANK", "NULL", [](for_open_parms& parms) { parms.modes.blank = Blank::null; }},
    {"NEWLINE", "YES", [](for_open_parms& parms) { parms.carriage_control = CarriageControl::list; }},
    {"NEWLINE", "NO", [](for_open_parms& parms) { parms.carriage_control = CarriageControl::none; }},
};

// Several delimiters in a row count as one.
std::string_view next_token(std::string_view& text, char delimiter) {
  // If only delimiters are left, the search gives npos, and the minimum turns that into removing
  // all the text.
  text.remove_prefix(std::min(text.find_first_not_of(delimiter), text.size()));
  const std::string_view token = text.substr(0, text.find(delimiter));
  // The extra 1 skips the delimiter behind the token. The last token has none, hence the limit.
  text.remove_prefix(std::min(token.size() + 1, text.size()));
  return token;
}

// White space is dropped first, even inside words, so " form = unformatted , newline=yes" is read
// as "form=unformatted,newline=yes". Returns 0 or an errno value.
int read_keywords(std::string_view keywords, for_open_parms& parms) {
  Vector<char, 64> packed;
  // A NUL ends the text even if the given length goes beyond it.
  for (const char c : keywords.substr(0, keywords.find('\0'))) {
    if (!std::isspace(static_cast<unsigned char>(c)) && failed(packed.push_back(c))) return ENOMEM;
  }
  std::string_view rest = view(packed);
  // An empty keyword ends the loop. A keyword without a value gets an empty one, which matches no
  // row and so gives EINVAL.
  for (std::string_view keyword; !(keyword = next_token(rest, '=')).empty();) {
    const std::string_view value = next_token(rest, ',');
    const auto found = std::ranges::find_if(settings, [&](const Setting& setting) {
      return equal_ignoring_case(setting.keyword, keyword) && equal_ignoring_case(setting.value, value);
    });
    if (found == std::end(settings)) return EINVAL;
    found->apply(parms);
  }
  // NEWLINE= has no effect on unformatted files. This waits until after the loop because FORM= may
  // follow NEWLINE=.
  if (parms.form == Form::unformatted) parms.carriage_control = {};
  return 0;
}

bool connect(std::int32_t number, const for_open_parms& parms) {
  HeldUnit unit;
  if (failed(for__get_lub(number, for_stmt_kind::look, unit))) return false;
  // An existing connection is not replaced, and neither is a declaration made by DEFINE FILE.
  if (unit->connected || unit->connection.defined_by_define_file) return false;
  adopt_flags(*unit, FOR_FLAG_STANDARD_STYLE);
  unit->style.relative_names = true;
  return !failed(for__open_proc(parms, *unit));
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_fdopen(int32_t descriptor, int32_t unit, const char* keywords, uint64_t keywords_length) {
  if (!uses_c_descriptors() || descriptor < 0) return EBADF;
  // These are the defaults that the keywords may then override.
  for_open_parms parms{.form = Form::formatted, .status = Status::unknown, .descriptor = descriptor};
  if (const int error = read_keywords({keywords, keywords_length}, parms)) return error;
  // Whatever keeps the unit from being connected is reported as EBADF.
  return connect(unit, parms) ? 0 : EBADF;
}
