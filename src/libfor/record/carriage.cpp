/*
 * Works out the bytes that go before and after the text of a record, from the unit's carriage
 * control, the way the record ends and the marks left on the file by earlier output. FORTRAN
 * control takes the first character of the text as a command, while the other kinds leave the text
 * whole. Nothing is written or changed here: the new marks are returned along with the bytes.
 */
#include "libfor/record/carriage.h"

#include "libfor/record/framing.h"

namespace qarnel {
namespace {

// FORTRAN control writes a line as LF, text, CR, so that the next record can still overprint it.
std::string_view line_advance(char control, bool line_open, bool relaxed) {
  // The strings passed in begin with the line feed that leaves an open line. On a closed line it
  // is dropped, so '0' gives two line feeds after an open line and one otherwise.
  const auto after_line = [&](std::string_view bytes) { return bytes.substr(line_open ? 0 : 1); };
  switch (control) {
    case '1': return relaxed ? after_line("\n\f\r \r") : "\f";
    case '0': return after_line(relaxed ? "\n\r\n" : "\n\n");
    case '+':
    case '\0': return "";
    default: return after_line("\n");
  }
}

Carriage fortran_carriage(const for_lub& unit, std::string_view text, Ending ending) {
  if (text.empty()) text = " ";
  const bool prompt = ending == Ending::prompt || unit.output.prompt_pending;
  const char control = prompt ? prompt_control(text[0]) : text[0];
  const bool stays_on_line = control == '$' || control == '\0';
  const bool line_open = unit.file_ref->line != Line::closed;
  const bool relaxed = unit.style.relaxed_records;

  Carriage carriage{.before = line_advance(control, line_open, relaxed),
                    .text = text.substr(1),
                    .terminator = "",
                    .after = stays_on_line ? "" : "\r",
                    .line = stays_on_line ? Line::prompted : Line::open,
                    .unfinished_line = false};
  if (!unit.style.standard_style || !unit.connection.console()) return carriage;

  // In standard style a console line is put together from non-advancing records.
  const bool continues_line = unit.file_ref->unfinished_line;
  // An unfinished piece marks the line closed, so the next piece joins it without an advance. A
  // piece that follows an open line still moves off it first.
  if (ending == Ending::unfinished ? !line_open : continues_line) carriage.before = "";
  // The control character is printed as text here, so " AB" appears with its blank.
  if (continues_line && relaxed && !stays_on_line) carriage.before = text.substr(0, 1);
  if (ending == Ending::unfinished) {
    carriage.after = "";
    carriage.line = Line::closed;
    carriage.unfinished_line = true;
  }
  return carriage;
}

}  // namespace

char prompt_control(char control) {
  if (control == ' ') return '$';
  return control == '+' ? '\0' : control;
}

Carriage control_carriage(const for_lub& unit, std::string_view text, Ending ending) {
  const Connection& connection = unit.connection;
  if (connection.carriage_control == CarriageControl::fortran) return fortran_carriage(unit, text, ending);

  const for_file_ref& file = *unit.file_ref;
  Carriage carriage{
      .before = "",
      .text = text,
      .terminator = ending == Ending::line ? terminator(connection.record_type) : "",
      .after = "",
      .line = file.line,
      .unfinished_line = connection.console() ? ending == Ending::unfinished : file.unfinished_line.load()};
  if (has_line_ends(unit) && ending == Ending::line) carriage.terminator = "\r\n";
  if (connection.carriage_control != CarriageControl::list) return carriage;

  if (file.line != Line::closed && !(file.unfinished_line && connection.console())) carriage.before = "\n";
  // A terminator that is CR alone still needs a line feed to reach a new line.
  if (ending == Ending::line && !carriage.terminator.ends_with('\n')) carriage.after = "\n";
  carriage.line = Line::closed;
  return carriage;
}

}  // namespace qarnel
