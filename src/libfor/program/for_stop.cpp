// STOP, ERROR STOP and ABORT.
#include "libfor/core/report.h"
#include "libfor/record/position.h"
#include "libfor/record/text.h"
#include "libfor/record/unformatted.h"
#include "libfor/statement/frame.h"
#include "libfor/unit/lock.h"
#include "platform/diagnostics.h"
#include "processor/fpu.h"
#include "qarnel/program.h"

namespace qarnel {
namespace {

// Makes run_statement treat the message as a sequential formatted WRITE.
constexpr Entry stop_entry{"for_stop", 0, for_stmt_kind::write,
                           to_write(Access::sequential, Form::formatted)};

// Used by ERROR STOP when it has no code of its own.
constexpr std::int32_t error_stop_status = 128;
constexpr std::int32_t abort_status = 134;

// Inexact is not in the table, so it brings no warning.
constexpr struct {
  std::uint32_t flag;
  Error warning;
} signalling_flags[] = {
    {processor::fp_divide_by_zero, Error::signalling_divide_by_zero},
    {processor::fp_invalid, Error::signalling_invalid},
    {processor::fp_overflow, Error::signalling_overflow},
    {processor::fp_underflow, Error::signalling_underflow},
};

void report_signalling_flags() {
  // Read once, so that flags raised while reporting are not reported as the program's own.
  const std::uint32_t raised = processor::raised_fp_flags();
  for (const auto& [flag, warning] : signalling_flags)
    if (raised & flag) report(warning);
}

Error put_formatted(for_lub& unit, std::string_view text) {
  const Connection& connection = unit.connection;
  auto& record = unit.output.text;
  if (Error e = start_formatted_record(unit); failed(e)) return e;
  if (connection.carriage_control == CarriageControl::fortran) {
    // With Fortran carriage control the first character of a record is not text, so a blank keeps
    // the message whole. It is added before the cut below and counts towards the capacity: with
    // room for 10, the blank and 9 characters remain.
    if (Error e = record.push_back(' '); failed(e)) return e;
  }
  if (Error e = record.append(text); failed(e)) return e;
  // Only a record of fixed length cannot take all that there is to say.
  if (connection.record_type == for_record_type::fixed) record.truncate(text_capacity(unit));
  return for__put_formatted_record(unit);
}

Error put_unformatted(for_lub& unit, std::string_view text) {
  if (Error e = start_unformatted_record(unit); failed(e)) return e;
  if (Error e = put_bytes(unit, text); failed(e)) return e;
  return for__put_unformatted_record(unit);
}

Error show(for_lub& unit, const Text& text, std::int32_t status) {
  // A standard stream of unknown type has nowhere to write to, so the message goes into a box and
  // counts as shown. The status only picks the title.
  const bool leads_nowhere = unit.window.is_standard() && unit.window.type == platform::FileType::unknown;
  if (leads_nowhere) {
    platform::show_error_box(status == abort_status ? "ABORT" : "STOP message", text.c_str());
    return Error::none;
  }
  return unit.connection.formatted() ? put_formatted(unit, text.view()) : put_unformatted(unit, text.view());
}

// Returns what a statement returns.
std::int32_t announce(std::int32_t number, for_stmt_flags flags, const Text& text, std::int32_t status) {
  // A function in an I/O list may stop the program. The statement that called it will never go on.
  if (for_lub* const unit = find_unit(number); unit && is_held_by_caller(*unit) && unit->connected) {
    // The caller's half-done transfer has to go first, since the message needs a record of its own
    // on the same unit.
    abandon_transfer(*unit);
    static_cast<void>(show(*unit, text, status));
    // Zero whatever became of the message, so that for_stop_core ends the program.
    return 0;
  }
  return run_statement(stop_entry, {nullptr, number, flags},
                       [&](Statement& statement) { return show(*statement.unit, text, status); });
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_stop_core(const char* text, int32_t text_length, for_stmt_flags flags, int32_t code,
                      int32_t has_code) {
  // Only a has_code of exactly 1 passes the code on. Any other nonzero value still picks the
  // return code wording below, but leaves the status 0.
  const int32_t status = has_code == 1 ? code : 0;
  begin_ending(status);
  if (has(flags, FOR_STOP_REPORT_FP_FLAGS)) report_signalling_flags();

  const bool spoken = has(flags, FOR_STOP_ON_OUTPUT);
  Text line;
  if (spoken && (has_code || text_length <= 0))
    append_message(line, has_code ? Phrase::return_code : Phrase::program_terminated);
  line.append(text_argument(text, text_length));

  // With nothing to say no unit is touched, so a STOP without text that goes to the error unit is
  // silent.
  const int32_t error =
      line.size() == 0 ? 0 : announce(spoken ? output_unit : error_unit, flags, line, status);
  // The caller gets control back only if the message failed and it asked for errors. The ending
  // announced by begin_ending must then be cancelled, because the program goes on.
  if (error == 0 || !has(flags, FOR_FLAG_ERR)) end_process(status);
  cancel_ending();
  return error;
}

void for_stop(const char* text, int32_t text_length) { for_stop_core(text, text_length, 0, 0, 0); }

// Passes the status as a code, since without one for_stop_core would end with 0.
void for_abort(const char* text, int32_t text_length) {
  for_stop_core(text, text_length, 0, abort_status, 1);
}

int32_t for_error_stop(const char* text, int32_t text_length, for_stmt_flags flags, int32_t code,
                       int32_t has_code) {
  // Always claims to have a code, so that the default of 128 reaches the exit status.
  for_stop_core(text, text_length, flags, has_code ? code : error_stop_status, 1);
  // Reached only when for_stop_core returns after a failed message. Its error number is not passed
  // on.
  return -1;
}
