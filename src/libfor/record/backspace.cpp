// Each framing has its own way back over a record. These functions leave the unit anywhere when they fail.
#include <algorithm>

#include "libfor/record/framing.h"
#include "libfor/record/position.h"
#include "libfor/record/text.h"

namespace qarnel {
namespace {

Error move_back(FileWindow& window, std::int64_t count) {
  return count > position(window) ? Error::backspace
                                  : seek_to(window, position(window) - count, Error::backspace);
}

Error back_over_subrecords(for_lub& unit) {
  for (std::int64_t length = -1; length < 0;) {
    std::string_view word;
    if (Error e = look_back(unit.window, length_word_size, word); failed(e)) return e;
    length = LengthWord::read(word, unit.connection);
    if (Error e = move_back(unit.window, std::abs(length) + 2 * length_word_size); failed(e)) return e;
  }
  return Error::none;
}

// Segments have no trailer, so the only way is from the start of the file.
Error back_over_segments(FileWindow& window) {
  const std::int64_t end = position(window);
  std::int64_t record = 0;
  for (std::int64_t segment = 0; segment < end;) {
    if (Error e = seek_to(window, segment, Error::backspace); failed(e)) return e;
    if (Error e = fill(window, sizeof(SegmentHeader)); failed(e)) return e;
    const SegmentHeader header = SegmentHeader::read(ahead(window));
    if (header.length < SegmentHeader::control_size && !header.is_end_mark()) return Error::backspace;
    segment += sizeof header.length + header.length + header.padding();
    if (header.ends_record() && segment < end) record = segment;
  }
  return seek_to(window, record, Error::backspace);
}

Error back_over_line(FileWindow& window, char line_end) {
  if (Error e = move_back(window, 1); failed(e)) return e;
  while (position(window) > 0) {
    const std::size_t count =
        window.next != 0 ? window.next : std::min<std::int64_t>(position(window), window.batch);
    std::string_view bytes;
    if (Error e = look_back(window, count, bytes); failed(e)) return e;
    const std::size_t line = bytes.rfind(line_end) + 1;
    if (Error e = move_back(window, count - line); failed(e) || line != 0) return e;
  }
  return Error::none;
}

// Carriage control puts a line feed after the CR. A WRITE stops behind that, and a READ before it.
Error back_over_controlled_line(FileWindow& window) {
  std::string_view last;
  if (Error e = look_back(window, 1, last); failed(e)) return e;
  const bool after_line_feed = last == "\n";
  if (Error e = move_back(window, after_line_feed); failed(e)) return e;
  if (Error e = back_over_line(window, '\r'); failed(e) || position(window) == 0) return e;
  return seek_to(window, position(window) + after_line_feed, Error::backspace);
}

Error back_over_length_bytes(FileWindow& window, bool at_eof) {
  constexpr std::int64_t first_record = sizeof length_byte::signature;
  for (bool in_record = false; position(window) > first_record;) {
    std::string_view byte;
    if (Error e = look_back(window, 1, byte); failed(e)) return e;
    const auto length = static_cast<std::uint8_t>(byte[0]);
    if (in_record && length != length_byte::continued) break;
    if (length > length_byte::end_mark) return Error::backspace;

    in_record = length != length_byte::end_mark;
    if (at_eof) return in_record ? Error::none : move_back(window, 1);
    const std::int64_t size = in_record ? length_byte::data_size(length) + 2 : 1;
    if (size > position(window) - first_record) return Error::backspace;
    if (Error e = move_back(window, size); failed(e)) return e;
  }
  return Error::none;
}

// Without framing a record is taken to be RECL bytes, or one byte of a binary file.
Error back_in_stream(for_lub& unit) {
  const Connection& connection = unit.connection;
  if (connection.form == Form::binary) return move_back(unit.window, 1);
  if (connection.extensible) return Error::backspace;
  return move_back(unit.window, (position(unit.window) - 1) % connection.recl + 1);
}

Error back_over_record(for_lub& unit) {
  const Connection& connection = unit.connection;
  FileWindow& window = unit.window;
  if (connection.length_byte_framed()) return back_over_length_bytes(window, unit.progress.at_eof);

  // The count of records is good enough for the first one, and works on a file that may not be read.
  const bool counted = !connection.stream() || connection.record_type == for_record_type::stream;
  if (counted && unit.progress.record_number == 1) return Error::none;
  if (counted && unit.progress.record_number == 2) return move_back(window, position(window));

  switch (connection.record_type) {
    case for_record_type::fixed: return move_back(window, std::min(connection.recl, position(window)));
    case for_record_type::variable: return back_over_subrecords(unit);
    case for_record_type::segmented: return back_over_segments(window);
    case for_record_type::stream: return back_in_stream(unit);
    case for_record_type::stream_cr:
      return connection.carriage_control == CarriageControl::none ? back_over_line(window, '\r')
                                                                  : back_over_controlled_line(window);
    default: return back_over_line(window, '\n');
  }
}

}  // namespace

Error step_back(for_lub& unit) {
  FileWindow& window = unit.window;
  if (Error e = finish_output(unit); failed(e)) return e;
  close_input_record(unit);
  locate(window);

  const std::int64_t from = position(window);
  if (from > 0 && failed(back_over_record(unit))) {
    static_cast<void>(seek_to(window, from, Error::backspace));
    return Error::backspace;
  }
  if (position(window) == from) return Error::none;

  // At the start of the file the count is known again, whatever came before.
  std::int64_t& number = unit.progress.record_number;
  if (position(window) == 0) {
    number = 1;
  } else if (number >= 0) {
    number = std::max<std::int64_t>(number - 1, 1);
  }
  unit.progress.position_asis = false;
  return window.shared_pointer ? for__sync_file_position(window, Error::backspace) : Error::none;
}

}  // namespace qarnel
