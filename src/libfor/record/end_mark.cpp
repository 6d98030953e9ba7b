// End-of-file records: writing one, seeing one ahead, and finding one at the end of a file.
#include <algorithm>

#include "libfor/record/framing.h"
#include "libfor/record/position.h"
#include "libfor/record/text.h"
#include "libfor/record/unformatted.h"
#include "libfor/unit/file_table.h"

namespace qarnel {
namespace {

using Type = for_record_type;
using namespace std::string_view_literals;

// Empty where the framing has no such record that can be told from data.
std::string_view end_record(const for_lub& unit) {
  const Connection& connection = unit.connection;
  if (connection.record_type == Type::variable) {
    return connection.representation.big_endian ? "\0\0\0\1\x1A\0\0\0\1"sv : "\1\0\0\0\x1A\1\0\0\0"sv;
  }
  if (connection.record_type == Type::segmented) return segmented_end_mark.bytes();
  if (!connection.formatted() || connection.record_type == Type::fixed) return "";
  if (connection.carriage_control == CarriageControl::fortran) return "\x1A\r";
  switch (connection.record_type) {
    case Type::stream_lf: return "\x1A\n";
    case Type::stream_cr: return "\x1A\r";
    case Type::stream_crlf: return "\x1A\r\n";
    default: return "";
  }
}

Error put_formatted_end_record(for_lub& unit) {
  if (Error e = start_formatted_record(unit); failed(e)) return e;
  if (Error e = unit.output.text.append(has_fortran_control(unit) ? " \x1A"sv : "\x1A"sv); failed(e))
    return e;
  return for__put_formatted_record(unit);
}

Error put_end_record(for_lub& unit) {
  if (unit.connection.formatted()) return put_formatted_end_record(unit);
  if (unit.connection.record_type == Type::segmented) {
    open_record(unit.window);
    if (Error e = for__write_bytes(unit.window, end_record(unit)); failed(e)) return e;
    return close_sequential_record(unit);
  }
  if (Error e = start_unformatted_record(unit); failed(e)) return e;
  if (Error e = put_bytes(unit, {&control_z, 1}); failed(e)) return e;
  return for__put_unformatted_record(unit);
}

Error stand_before_end_record(for_lub& unit) {
  const std::int64_t here = position(unit.window);
  const std::int64_t number = unit.progress.record_number;
  const bool ends_line = has_fortran_control(unit) && unit.file_ref->line != Line::closed;
  if (Error e = put_end_record(unit); failed(e)) return e;
  unit.progress.record_number = number;
  if (Error e = flush(unit.window); failed(e) || !unit.window.on_disk()) return e;
  // A shorter record must not leave a part of this one behind.
  arm_truncation(unit);
  if (Error e = seek_to(unit.window, here, Error::endfile); failed(e)) return e;

  // Back in front of the record, the unit owes what its line did. A line feed that begins the record is that,
  // and a line after a prompt is no longer waiting for an answer.
  if (has_fortran_control(unit)) unit.file_ref->line = ends_line ? Line::open : Line::closed;
  unit.framing.owed_line_feed = ends_line ? here : -1;
  return Error::none;
}

// The control-Z of a text file may stand with or without a line end, but alone on its line.
std::int64_t text_end_mark_size(std::string_view tail, char line_end) {
  std::string_view rest = tail;
  if (rest.ends_with(line_end)) rest.remove_suffix(1);
  if (line_end == '\n' && rest.ends_with('\r')) rest.remove_suffix(1);
  if (!rest.ends_with(control_z)) return 0;
  rest.remove_suffix(1);
  return rest.empty() || rest.ends_with(line_end) ? std::ssize(tail) - std::ssize(rest) : 0;
}

// Only what is seen counts: a failure to read or to measure the file shows no end, but for the writer's end
// of a pipe, which a READ tells as a failure too.
bool look_for_end(for_lub& unit) {
  FileWindow& window = unit.window;
  const Framing& framing = unit.framing;
  locate(window);
  if (unit.connection.action == Action::write) {
    const std::int64_t size = file_size(window);
    return size >= 0 && position(window) + unit.connection.length_byte_framed() >= size;
  }

  std::size_t next_record =
      framing.state == Framing::State::text_left_open ? framing.room + framing.trailer : 0;
  if (unit.connection.length_byte_framed() && position(window) == 0)
    next_record = sizeof length_byte::signature;
  // A pipe may not have more to give until the program has answered what it gave so far.
  const std::size_t wanted = next_record + (window.on_disk() ? longest_end_mark : 1);
  std::string_view rest;
  char spare[sizeof length_byte::signature + longest_end_mark];
  if (window.held) {
    // Held output stays held. It has closed any record that was being read, so no more is wanted.
    const std::span<char> room = std::span(spare).first(std::min(wanted, sizeof spare));
    if (failed(peek_past_held(window, room, rest))) return false;
  } else {
    if (Error e = fill_header(window, wanted); failed(e) && e != Error::end_of_file)
      return window.os_error == platform::SystemError::broken_pipe;
    rest = ahead(window);
  }
  rest.remove_prefix(std::min(next_record, rest.size()));
  const std::string_view mark = end_record(unit);
  const bool after_line_feed =
      unit.connection.carriage_control == CarriageControl::fortran && rest.starts_with('\n');
  const bool at_end = rest.empty() || (!mark.empty() && rest.substr(after_line_feed).starts_with(mark)) ||
                      (unit.connection.length_byte_framed() && rest.size() == 1);
  // The answer stands where a shared pointer cannot be taken back: the next read aims it again, and tells.
  if (window.shared_pointer) static_cast<void>(give_back(window));
  return at_end;
}

}  // namespace

Error end_file(for_lub& unit) {
  const Connection& connection = unit.connection;
  if (Error e = flush(unit.window); failed(e)) return e;
  close_input_record(unit);
  locate(unit.window);

  const bool keeps_end_record = unit.style.legacy_mode && !connection.direct() &&
                                !connection.length_byte_framed() &&
                                connection.organization != Organization::relative;
  if (keeps_end_record) return stand_before_end_record(unit);
  unit.window.truncate_after_write = false;
  return truncate(unit.window, Error::endfile);
}

bool is_at_end(for_lub& unit) {
  // The unit's last system error is left as it was. The READ after the look meets any failure again.
  const platform::SystemError reason = unit.window.os_error;
  const bool at_end = look_for_end(unit);
  unit.window.os_error = reason;
  return at_end;
}

bool can_have_end_mark(const for_lub& unit) {
  const Connection& connection = unit.connection;
  if (connection.form == Form::binary || connection.record_type == Type::fixed) return false;
  return connection.formatted() || connection.length_byte_framed() || !end_record(unit).empty();
}

std::int64_t end_mark_size(const for_lub& unit, std::string_view tail) {
  const Connection& connection = unit.connection;
  if (connection.length_byte_framed()) return tail.ends_with(static_cast<char>(length_byte::end_mark));
  if (connection.formatted() && connection.record_type == Type::stream) return tail.ends_with(control_z);
  if (connection.formatted() && is_terminated(connection.record_type)) {
    return text_end_mark_size(tail, terminator(connection.record_type).back());
  }
  const std::string_view mark = end_record(unit);
  return tail.ends_with(mark) ? std::ssize(mark) : 0;
}

}  // namespace qarnel
