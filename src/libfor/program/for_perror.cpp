// GERROR and PERROR. They stand here because the text names a unit's file, and is written by a WRITE.
#include "libfor/core/last_error.h"
#include "libfor/core/report.h"
#include "libfor/unit/table.h"
#include "qarnel/diagnostics.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

// The error holds only a unit number, so the name is looked up when the text is made, not when the
// error occurred.
void append_last_error(Text& out) {
  const for_last_error error = last_error();
  for__last_error_text(out, error, name_of_unit(error.words.unit).view());
}

// Runs a whole formatted WRITE with one character item. The format puts a blank before the text,
// and the arguments are the length and then the address, in the order that the single string code
// calls for.
std::int32_t write_line(std::int32_t unit, std::string_view line) {
  constexpr std::string_view format_text = "(1H ,A)";
  constexpr for_fmt_text format{format_text.size(), 0, format_text.data()};
  constexpr for_item_code codes[] = {{FOR_TYPE_CHARACTER, FOR_CLASS_STRING}, {FOR_TYPE_END, 0}};
  const std::int64_t args[] = {std::ssize(line), reinterpret_cast<std::intptr_t>(line.data())};
  for_io_state state{};
  return for_write_seq_fmt(&state, unit, FOR_FLAG_TEXT_FORMAT, codes, args, &format);
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

void for_gerror_(char* text, int32_t text_length) {
  Text error;
  append_last_error(error);
  assign_padded(character_argument(text, text_length), error.view());
}

void for_perror_(const char* prefix, int32_t prefix_length) {
  Text error;
  // The text is fetched before the WRITE below, which may fail and replace the last error.
  append_last_error(error);
  const std::string_view heading = text_argument(prefix, prefix_length);
  Text line;
  // A prefix from C may carry a terminator, so it is cut at the first NUL. The colon depends on
  // the uncut prefix.
  line.append(heading.substr(0, heading.find('\0')));
  if (!heading.empty()) line.append(": ");
  line.append(trim_right(error.view(), " \r\n"));

  for__redirect_stderr();
  // Only a failing WRITE is recorded here as the new last error.
  if (const int32_t status = write_line(error_unit, line.view())) set_last_error({.io_err = status});
}
