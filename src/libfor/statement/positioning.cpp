// BACKSPACE, REWIND, ENDFILE, FLUSH, FIND, DELETE, UNLOCK and the EOF function.
#include "libfor/record/position.h"
#include "libfor/record/text.h"
#include "libfor/record/window.h"
#include "libfor/statement/frame.h"
#include "qarnel/files.h"

namespace qarnel {
namespace {

// Of these entries only endfile_entry names a default connection, so the other bodies can meet an
// unconnected unit and have to deal with that themselves.
constexpr Entry backspace_entry{"for_backspace", 399, for_stmt_kind::position};
constexpr Entry rewind_entry{"for_rewind", 274, for_stmt_kind::position};
constexpr Entry endfile_entry{"for_endfile", 296, for_stmt_kind::position,
                              to_write(Access::sequential, Form::unformatted)};
constexpr Entry eof_entry{"for_endfile", 632, for_stmt_kind::look};
constexpr Entry flush_entry{"for_flush", 169, for_stmt_kind::passive};
constexpr Entry find_entry{"for_find", 352, for_stmt_kind::other};
constexpr Entry delete_entry{"for_delete", 358, for_stmt_kind::other};
constexpr Entry unlock_entry{"for_unlock", 0, for_stmt_kind::other};

// An unconnected unit counts as success. The window is flushed before anything moves, and even
// before an unformatted stream is refused.
Error backspace(Statement& statement) {
  for_lub& unit = *statement.unit;
  const Connection& connection = unit.connection;
  if (!unit.connected) return Error::none;
  if (Error e = flush(unit.window); failed(e)) return e;
  if (connection.stream() && !connection.formatted()) return Error::backspace_on_stream;

  // The end of the file counts as a record, but only length-byte framing has bytes for it.
  if (!unit.progress.at_eof || connection.length_byte_framed()) {
    // Relaxed records let a direct unit step back like a sequential one, but relative and indexed
    // files are refused either way. fail_as keeps the message about BACKSPACE while IOSTAT= gets
    // the number of not_sequential.
    const bool numbered = connection.direct() && !unit.style.relaxed_records;
    if (numbered || connection.organization != Organization::sequential)
      return statement.fail_as(Error::backspace, Error::not_sequential);
    if (!unit.window.on_disk()) return statement.fail_as(Error::backspace, Error::not_on_disk);
    if (Error e = step_back(unit); failed(e)) return e;
  }
  // A stream that gets this far is formatted, since unformatted ones have left with an error
  // above.
  if (!connection.stream()) arm_truncation(unit);
  // Say three records were read and then the end was hit. Without length-byte framing the first
  // BACKSPACE only clears this flag, and the second steps back over record 3.
  unit.progress.at_eof = false;
  return Error::none;
}

Error rewind(Statement& statement) {
  for_lub& unit = *statement.unit;
  if (!unit.connected) return Error::none;
  // Set before the keyed test, so a REWIND that fails on a keyed unit leaves its mark too.
  unit.progress.last_was_rewind = true;
  return unit.connection.keyed() ? Error::rewind : return_to_start(unit);
}

// Formatted units pass unless keyed, and length_byte and binary forms pass outright. For plain
// unformatted units without relaxed direct access the record type decides: variable (2), segmented
// (3) and stream (5) pass, while fixed (1) and the terminated types 6 to 8 do not.
bool can_end_file(const for_lub& unit) {
  const Connection& connection = unit.connection;
  if (connection.formatted()) return !connection.keyed();
  if (connection.form != Form::unformatted || (connection.direct() && unit.style.relaxed_records))
    return true;
  return connection.record_type != for_record_type::fixed && !is_terminated(connection.record_type);
}

Error endfile(Statement& statement) {
  for_lub& unit = *statement.unit;
  if (!can_end_file(unit)) return Error::endfile;
  if (Error e = end_file(unit); failed(e)) return e;
  // Both flags get the same value. Outside legacy mode a BACKSPACE straight after ENDFILE
  // therefore finds at_eof set, and moves only under length-byte framing.
  unit.progress.at_eof = unit.progress.endfile_written = !unit.style.legacy_mode;
  return Error::none;
}

// The answer goes out through at_end, which stays as the caller set it on every error. A waiting
// record is put first, even for a console, which is then refused without a look at its end.
Error test_end(for_lub& unit, bool& at_end) {
  if (!unit.connected) return Error::unknown_unit;
  if (Error e = put_waiting_record(unit); failed(e)) return e;
  if (unit.connection.console()) return Error::eof_on_terminal;
  at_end = unit.progress.at_eof || is_at_end(unit);
  return Error::none;
}

Error flush_unit(Statement& statement) {
  for_lub& unit = *statement.unit;
  // FLUSH brings its own options to the unit, but for those that decide how records lie in the file.
  const Style kept = unit.style;
  // This replaces the whole style, also on an unconnected unit, and it stays for later statements.
  // A new member of Style that affects the layout of records needs its own line below to survive a
  // FLUSH.
  unit.style = style_of(statement.flags);
  unit.style.legacy_mode = kept.legacy_mode;
  unit.style.standard_style = kept.standard_style;
  unit.style.relaxed_records = kept.relaxed_records;
  unit.style.true_is_one = kept.true_is_one;
  return unit.connected ? for__sync_file_position(unit.window, Error::write) : Error::none;
}

// Access is tested before the default connection is made, so a unit that is not yet connected must
// already be marked as direct to get any further.
Error find(Statement& statement, std::int64_t record) {
  for_lub& unit = *statement.unit;
  if (!unit.connection.direct()) return Error::open_required;
  if (Error e = connect_by_default(statement, to_write(Access::direct, Form::unformatted)); failed(e))
    return e;
  if (Error e = check_record_number(unit, record); failed(e)) return e;
  if (Error e = find_record(unit, record); failed(e)) return e;
  return update_associated_variable(unit);
}

// The keyed form asks only for a positive number, whereas the relative form also respects MAXREC=.
// With a limit of 50, record 51 passes the first and gets error 25 from the second.
Error check_delete(const Statement& statement, std::int64_t record) {
  const Connection& connection = statement.unit->connection;
  if (connection.action == Action::read) return Error::read_only;
  if (statement.has(FOR_FLAG_KEYED_DELETE))
    return connection.keyed() && record > 0 ? Error::none : Error::delete_record;
  if (connection.organization != Organization::relative) return Error::delete_record;
  return connection.direct() ? check_record_number(*statement.unit, record) : Error::open_required;
}

// The checks come before the erasure, so a refused DELETE changes neither the file nor the
// associated variable.
Error delete_record(Statement& statement, std::int64_t record) {
  if (Error e = check_delete(statement, record); failed(e)) return e;
  if (Error e = erase_record(*statement.unit, record); failed(e)) return e;
  return update_associated_variable(*statement.unit);
}

// No record is ever locked.
Error unlock(Statement& statement) {
  // With the flag cleared, a following BACKSPACE steps over a real record and not just the end of
  // the file.
  statement.unit->progress.at_eof = false;
  return Error::none;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_backspace(for_io_state* state, int32_t unit, for_stmt_flags flags, ...) {
  QARNEL_OPTION_LIST(options, flags, flags);
  return run_statement(backspace_entry, {state, unit, flags, options}, backspace);
}

int32_t for_rewind(for_io_state* state, int32_t unit, for_stmt_flags flags, ...) {
  QARNEL_OPTION_LIST(options, flags, flags);
  // Qualified because the C library has a rewind of its own in the global namespace. If both were
  // found, Body could not be deduced.
  return run_statement(rewind_entry, {state, unit, flags, options}, qarnel::rewind);
}

int32_t for_endfile(for_io_state* state, int32_t unit, for_stmt_flags flags, ...) {
  QARNEL_OPTION_LIST(options, flags, flags);
  return run_statement(endfile_entry, {state, unit, flags, options}, endfile);
}

int32_t for_eof(for_io_state* state, int32_t unit, for_stmt_flags flags, ...) {
  QARNEL_OPTION_LIST(options, flags, flags);
  bool at_end = false;
  int32_t truth = -1;
  // A function has no branch to take, so its errors are always reported.
  const int32_t status = run_statement(eof_entry, {state, unit, flags, options}, [&](Statement& statement) {
    statement.flags &= ~(FOR_FLAG_ERR | FOR_FLAG_END);
    // Read inside the body because end_statement releases the unit before run_statement returns.
    if (statement.unit->style.true_is_one) truth = 1;
    return test_end(*statement.unit, at_end);
  });
  // at_end is true only if the test succeeded, which gives -1 or 1. Otherwise the status stands: 0
  // for a unit not at its end, or what the error exit returned.
  return at_end ? truth : status;
}

int32_t for_flush(for_io_state* state, int32_t unit, for_stmt_flags flags, ...) {
  QARNEL_OPTION_LIST(options, flags, flags);
  return run_statement(flush_entry, {state, unit, flags, options}, flush_unit);
}

int32_t for_find(for_io_state* state, int32_t unit, for_stmt_flags flags, int64_t record, ...) {
  // va_start needs the last named parameter, which is the record here and not the flag word.
  QARNEL_OPTION_LIST(options, flags, record);
  return run_statement(find_entry, {state, unit, flags, options},
                       [&](Statement& statement) { return find(statement, record); });
}

int32_t for_delete(for_io_state* state, int32_t unit, for_stmt_flags flags, int64_t record, ...) {
  QARNEL_OPTION_LIST(options, flags, record);
  return run_statement(delete_entry, {state, unit, flags, options},
                       [&](Statement& statement) { return delete_record(statement, record); });
}

int32_t for_unlock(for_io_state* state, int32_t unit, for_stmt_flags flags) {
  return run_statement(unlock_entry, {state, unit, flags}, unlock);
}
