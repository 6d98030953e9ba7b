/*
 * Moves a unit between records, by offset or by number, and settles what the unit still owes at
 * the old place first. Each move writes out held output or a waiting record, then repositions the
 * window, and brings the progress flags and framing state in line where they are affected.
 * Failures return at once, so later steps can count on the earlier ones.
 */
#include "libfor/record/position.h"

#include "libfor/record/framing.h"
#include "libfor/record/text.h"
#include "libfor/record/unformatted.h"
#include "libfor/unit/file_table.h"

namespace qarnel {

void abandon_transfer(for_lub& unit) {
  // The cleanup below may put its own failure in os_error, so the reason of the failed statement
  // is kept aside and restored at the end.
  const platform::SystemError reason = unit.window.os_error;
  if (unit.framing.state == Framing::State::reading) static_cast<void>(finish_reading(unit));
  close_input_record(unit);
  abandon_output(unit);
  abandon_output_text(unit);
  unit.framing.state = Framing::State::between_records;
  unit.window.os_error = reason;
}

Error finish_output(for_lub& unit) {
  // The end mark and line feed pass through the window, so the flush comes last.
  if (Error e = for__wseq_close_kfile_record(unit); failed(e)) return e;
  if (unit.file_ref && unit.file_ref->line_owner == &unit) {
    if (Error e = end_open_line(*unit.file_ref, unit, true); failed(e)) return e;
  }
  return flush(unit.window);
}

std::int64_t stream_position(for_lub& unit) {
  locate(unit.window);
  return position(unit.window) + std::ssize(unit.output.text);
}

Error seek_stream(for_lub& unit, std::int64_t offset, Error error) {
  // The text of a waiting record counts here, so POS= at its end leaves that record open.
  if (offset == stream_position(unit)) return Error::none;
  if (unit.output.waiting) {
    if (Error e = put_unterminated_record(unit); failed(e)) return e;
  }
  unit.framing.state = Framing::State::between_records;
  return seek_to(unit.window, offset, error);
}

void arm_truncation(for_lub& unit) {
  const Connection& connection = unit.connection;
  const bool overwrites_in_place = connection.direct() || (connection.stream() && !connection.formatted());
  unit.window.truncate_after_write = unit.window.on_disk() && !overwrites_in_place;
}

Error return_to_start(for_lub& unit) {
  // Held-back records belong at the old position.
  if (Error e = finish_output(unit); failed(e)) return e;
  close_input_record(unit);
  // If this fails, the record number and flags still describe the old position.
  if (Error e = restart(unit.window, Error::rewind); failed(e)) return e;
  unit.progress.record_number = 1;
  unit.progress.position_asis = unit.progress.at_eof = false;
  // A sequential WRITE after the rewind then cuts the old contents off.
  arm_truncation(unit);
  return Error::none;
}

Error find_record(for_lub& unit, std::int64_t number) {
  if (Error e = flush(unit.window); failed(e)) return e;
  close_input_record(unit);
  if (Error e = seek_record(unit, number, Error::find); failed(e)) return e;
  unit.progress.position_asis = unit.progress.at_eof = unit.progress.no_current_record = false;
  // A buffered unit keeps what it has read ahead for the READ that is likely to follow.
  if (unit.connection.buffered && !unit.window.shared_pointer) return Error::none;
  return for__sync_file_position(unit.window, Error::find);
}

Error erase_record(for_lub& unit, std::int64_t number) {
  FileWindow& window = unit.window;
  if (Error e = flush(window); failed(e)) return e;
  close_input_record(unit);
  if (Error e = seek_record(unit, number, Error::delete_record); failed(e)) return e;

  // The status byte is part of RECL=: with 80, legacy mode writes 1 + 79 bytes, otherwise 0 + 80.
  const std::int64_t marked = unit.style.legacy_mode ? 1 : 0;
  open_record(window);
  if (failed(write_filler(window, status_deleted, marked)) ||
      failed(write_filler(window, unit.connection.formatted() ? ' ' : '\0', unit.connection.recl - marked)) ||
      failed(close_record(window, false))) {
    return Error::delete_record;
  }
  count_record(unit);
  return Error::none;
}

}  // namespace qarnel
