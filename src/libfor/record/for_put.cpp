// Writing formatted records.
#include <algorithm>
#include <optional>

#include "libfor/record/carriage.h"
#include "libfor/record/framing.h"
#include "libfor/record/text.h"
#include "libfor/unit/lock.h"

namespace qarnel {
namespace {

// The parameter is signed on purpose: a record length of 1 less the 2 bytes of a line end gives
// -1, which would turn into a huge capacity if it were converted unclamped.
std::size_t at_least_zero(std::int64_t count) { return std::max<std::int64_t>(count, 0); }

void clear(OutputRecord& record) {
  record.text.clear();
  record.position = record.left_limit = record.earlier_size = 0;
  record.waiting = record.prompt_pending = false;
}

Error write_pieces(FileWindow& window, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    if (piece.empty()) continue;
    if (Error e = for__write_bytes(window, piece); failed(e)) return e;
  }
  return Error::none;
}

Error write_counted(for_lub& unit, std::string_view text) {
  // The length word holds 32 bits and its sign is taken for marking subrecords, so a longer text
  // cannot be framed as the single piece written here.
  if (std::ssize(text) > INT32_MAX) return Error::record_overflow;
  const LengthWord length(std::ssize(text), unit.connection);
  if (Error e = write_pieces(unit.window, {length.bytes(), text, length.bytes()}); failed(e)) return e;
  return close_sequential_record(unit);
}

// The blanks that bring the text of a FIXED record to its length.
std::int64_t padding(const for_lub& unit, const Carriage& carriage) {
  if (unit.connection.record_type != for_record_type::fixed) return 0;
  // With Fortran control, a record length of 80 and 60 bytes of text give 80 - 6 - 60 = 14 blanks.
  // The result may be zero or negative, and the caller then writes none.
  const std::int64_t allowance =
      has_fortran_control(unit) ? fortran_allowance + 1 : std::ssize(carriage.terminator);
  return unit.connection.recl - allowance - std::ssize(carriage.text);
}

Error write_controlled(for_lub& unit, std::string_view text, Ending ending) {
  for_file_ref& file = *unit.file_ref;
  const bool uses_marks = unit.connection.console() || has_fortran_control(unit) || file.line != Line::closed;
  // The guard sits in an optional so that, once taken, it lasts until the function returns. The
  // marks that the carriage is chosen from and their update below thus fall under one hold of the
  // lock.
  std::optional<platform::Guard> guard;
  if (uses_marks) guard.emplace(file.lock);

  const Carriage carriage = control_carriage(unit, text, ending);
  if (Error e = write_pieces(unit.window, {carriage.before, carriage.text}); failed(e)) return e;
  if (const std::int64_t blanks = padding(unit, carriage); blanks > 0) {
    if (Error e = write_filler(unit.window, ' ', blanks); failed(e)) return e;
  }
  if (Error e = write_pieces(unit.window, {carriage.terminator, carriage.after}); failed(e)) return e;
  if (Error e = close_sequential_record(unit); failed(e)) return e;

  // The marks change only once the record is closed. A write that fails returns earlier and leaves
  // them describing the line as it was.
  if (uses_marks) {
    file.line = carriage.line;
    file.unfinished_line = carriage.unfinished_line;
    if (unit.window.standard == platform::StandardStream::output)
      file.bare_prompt = ending != Ending::line && carriage.line == Line::closed;
    if (has_fortran_control(unit)) file.line_owner = &unit;
  }
  // A file position is never negative, so -1 matches none in put_line_feed.
  unit.framing.owed_line_feed = -1;
  return Error::none;
}

Error put_record(for_lub& unit, Ending ending) {
  // This is a view of the unit's own buffer, so the buffer may be cleared only after the write. It
  // is cleared on failure too, and the next record starts empty either way.
  const std::string_view text = view(unit.output.text);
  open_record(unit.window);
  const Error error = unit.connection.record_type == for_record_type::variable
                          ? write_counted(unit, text)
                          : write_controlled(unit, text, ending);
  if (failed(error)) abandon_output(unit);
  clear(unit.output);
  return error;
}

void stop_waiting(for_lub& unit) {
  for_lub* self = &unit;
  // Another unit may have become the prompt owner since, and its claim must stay, hence the
  // exchange only if this unit is still named. A failed exchange overwrites `self`, which is why
  // that is a local copy.
  unit.file_ref->prompt_owner.compare_exchange_strong(self, nullptr);
  unit.output.waiting = false;
}

// Does `work` with the unit that `owner` names, which is borrowed unless it is the caller's.
template <class Work>
Error with_owner(const std::atomic<for_lub*>& owner, for_lub& caller, Work work) {
  for_lub* const unit = owner;
  if (unit == &caller) return work(caller);
  // Having no owner, or one that cannot be borrowed, counts as success with nothing done.
  if (!unit || !try_borrow(*unit)) return Error::none;

  // The owner can change between the load above and the borrowing, so it is compared again before
  // any work. The error goes back to the caller, and the system's reason moves along with it to
  // the caller's window.
  const Error error = owner == unit ? work(*unit) : Error::none;
  if (failed(error)) caller.window.os_error = std::exchange(unit->window.os_error, {});
  release_block(*unit);
  return error;
}

Error write_direct(for_lub& unit) {
  FileWindow& window = unit.window;
  OutputRecord& record = unit.output;
  if (record.prompt_pending && has_fortran_control(unit) && !unit.style.relaxed_records) {
    // The first character is the carriage control that gets replaced, so an empty record needs a
    // blank to stand in for it.
    if (Error e = record.text.empty() ? record.text.push_back(' ') : Error::none; failed(e)) return e;
    record.text[0] = prompt_control(record.text[0]);
  }

  const std::string_view status(&status_in_use, has_status_byte(unit) ? 1 : 0);
  // With a record length of 20, 12 bytes of text and list control, room is 8: 7 blanks and the
  // line feed complete the record. A text that fills the record gets no line feed, as that would
  // make it too long.
  const std::int64_t room = unit.connection.recl - std::ssize(status) - std::ssize(record.text);
  std::string_view line_end = has_line_ends(unit) ? "\r\n" : "";
  if (line_end.empty() && room > 0 && unit.connection.carriage_control == CarriageControl::list)
    line_end = "\n";

  if (Error e = write_pieces(window, {status, view(record.text)}); failed(e)) return e;
  if (Error e = write_filler(window, ' ', room - std::ssize(line_end)); failed(e)) return e;
  if (Error e = for__write_bytes(window, line_end); failed(e)) return e;
  return close_record(window, unit.connection.buffered);
}

// A line feed that the file has already is passed over: written again, it would cut off the record after it.
Error put_line_feed(for_lub& unit) {
  FileWindow& window = unit.window;
  const std::int64_t here = position(window);
  // The mark is forgotten whether it matches or not. If it is 40 and the position is 40, the unit
  // moves to 41 and writes nothing.
  if (std::exchange(unit.framing.owed_line_feed, -1) == here) return seek_to(window, here + 1, Error::write);
  return put_raw(unit, "\n");
}

}  // namespace

Error start_formatted_record(for_lub& unit) {
  OutputRecord& record = unit.output;
  // This ends the waiting but keeps the text, so the new statement carries on the same record.
  // earlier_size then marks where its own part begins, for abandon_output_text to cut back to.
  if (record.waiting) stop_waiting(unit);
  record.left_limit = record.position;
  record.earlier_size = record.text.size();
  // A stream goes on at the very byte where a non-advancing READ stopped.
  if (unit.connection.stream()) unit.framing.state = Framing::State::between_records;
  close_input_record(unit);
  return Error::none;
}

std::size_t text_capacity(const for_lub& unit) {
  const Connection& connection = unit.connection;
  if (has_line_ends(unit)) return at_least_zero(connection.recl - 2);
  if (connection.record_type == for_record_type::variable)
    return at_least_zero(connection.recl - 2 * length_word_size);
  const bool has_line_end =
      is_terminated(connection.record_type) || connection.carriage_control != CarriageControl::none;
  // For a record length of 80 with Fortran control this is 80 - 1 - 5 = 74, which agrees with the
  // 6 bytes that padding() sets aside.
  return at_least_zero(connection.recl - has_line_end - (has_fortran_control(unit) ? fortran_allowance : 0));
}

std::size_t list_width(const for_lub& unit) {
  const Connection& connection = unit.connection;
  if (has_line_ends(unit)) return text_capacity(unit);
  if (connection.record_type == for_record_type::variable)
    return at_least_zero(connection.list_line_length - length_word_size);
  return at_least_zero(connection.list_line_length - (has_fortran_control(unit) ? fortran_allowance + 1 : 0));
}

Error for__put_extend(for_lub& unit, std::size_t shortfall) {
  constexpr std::int64_t least_step = 512;
  Connection& connection = unit.connection;
  if (!connection.extensible) return Error::record_overflow;
  // A length of 8000 that is 10 short grows by 1000, one of 132 by 512. Growing in proportion
  // keeps extensions few for long records, and the new length stays with the connection.
  const std::int64_t step = std::max({static_cast<std::int64_t>(shortfall), least_step, connection.recl / 8});
  connection.recl += step;
  connection.recl_units += step;
  return Error::none;
}

Error for__put_formatted_record(for_lub& unit) {
  return put_record(unit, unit.output.prompt_pending ? Ending::prompt : Ending::line);
}

Error put_unterminated_record(for_lub& unit) {
  if (unit.output.waiting) stop_waiting(unit);
  return put_record(unit, Ending::prompt);
}

void leave_record_waiting(for_lub& unit) {
  unit.output.waiting = true;
  unit.file_ref->prompt_owner = &unit;
  unit.progress.at_eof = false;
}

Error put_waiting_record(for_lub& unit) {
  if (!unit.output.waiting) return Error::none;
  // Waiting ends before the write, so a record that fails is not tried again by the next caller.
  stop_waiting(unit);
  return unit.connection.console() ? put_record(unit, Ending::unfinished) : for__put_formatted_record(unit);
}

Error put_waiting_record_on(for_file_ref& file, for_lub& caller) {
  return with_owner(file.prompt_owner, caller, put_waiting_record);
}

Error end_open_line(for_file_ref& file, for_lub& caller, bool prompts_too) {
  const auto is_due = [&] { return file.line == Line::open || (prompts_too && file.line == Line::prompted); };
  if (!is_due()) return Error::none;
  return with_owner(file.line_owner, caller, [&](for_lub& owner) {
    platform::Guard guard(file.lock);
    // Checked again under the lock, since another thread may have ended the line after the first
    // check. The mark is set to closed only after the line feed succeeds, so a failure leaves the
    // line due.
    if (!is_due()) return Error::none;
    if (Error e = put_line_feed(owner); failed(e)) return e;
    file.line = Line::closed;
    return Error::none;
  });
}

Error start_direct_record(for_lub& unit, std::int64_t number) {
  close_input_record(unit);
  if (Error e = seek_record(unit, number, Error::write); failed(e)) return e;
  unit.progress.no_current_record = true;
  return Error::none;
}

std::size_t direct_capacity(const for_lub& unit) {
  // The line feed of list control is not reserved here, because write_direct leaves it out when
  // the text needs the room.
  return at_least_zero(unit.connection.recl - has_status_byte(unit) - (has_line_ends(unit) ? 2 : 0));
}

Error for__put_direct_record(for_lub& unit) {
  open_record(unit.window);
  const Error error = write_direct(unit);
  clear(unit.output);
  if (failed(error)) {
    // With direct access this arms no cut of the file, so the records after this one survive.
    abandon_output(unit);
  } else {
    count_record(unit);
  }
  return error;
}

void abandon_output_text(for_lub& unit) {
  OutputRecord& record = unit.output;
  if (record.waiting) return;
  // If "Name: " was waiting and the failed statement added "ab", the text goes back to 6 bytes and
  // "Name: " is written as an ordinary line. With nothing from earlier statements, no record is
  // written.
  record.text.truncate(record.earlier_size);
  record.prompt_pending = false;
  if (record.text.empty()) return clear(record);
  // The statement has an error to tell already.
  const platform::SystemError reason = unit.window.os_error;
  static_cast<void>(put_record(unit, Ending::line));
  unit.window.os_error = reason;
}

}  // namespace qarnel
