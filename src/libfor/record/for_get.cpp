// Reading formatted records. A record is a view into the window, which has already moved past it.
#include <algorithm>

#include "libfor/core/text.h"
#include "libfor/record/framing.h"
#include "libfor/record/text.h"
#include "libfor/unit/file_table.h"

namespace qarnel {
namespace {

using State = Framing::State;

// Makes the whole record, framing included, present in the window, and moves past it. With a
// header of 4, a text of 10 and a trailer of 4, the view covers bytes 4 to 13 and the window ends
// up at 18. If the fill fails, the input record and the framing stay as they were.
Error take(for_lub& unit, std::int64_t header, std::int64_t size, std::int64_t trailer) {
  if (Error e = fill(unit.window, header + size + trailer); failed(e)) return e;
  unit.input = {ahead(unit.window).substr(header, size)};
  unit.framing.trailer = trailer;
  unit.framing.state = State::reading_text;
  advance(unit.window, header + size + trailer);
  return Error::none;
}

Error resume(for_lub& unit) {
  // Saved because take() replaces the whole input record. The window already stands at the first
  // character not yet taken, so there is no header to skip.
  const char taken_before = unit.input.taken_before;
  if (Error e = take(unit, 0, unit.framing.room, unit.framing.trailer); failed(e)) return e;
  unit.input.taken_before = taken_before;
  return Error::none;
}

// After "12, " this is the comma. If only blanks and tabs were taken, the character remembered
// from before still counts.
char last_taken(const InputRecord& record) {
  const std::string_view taken = trim_right(record.text.substr(0, record.position), " \t");
  return taken.empty() ? record.taken_before : taken.back();
}

Error get_line(for_lub& unit) {
  std::string_view line;
  std::int64_t trailer;
  if (Error e = find_line(unit, line, trailer); failed(e)) return e;
  if (Error e = take(unit, 0, std::ssize(line), trailer); failed(e)) return e;
  return unit.window.reads_standard_input() ? give_back(unit.window) : Error::none;
}

Error get_counted(for_lub& unit) {
  if (Error e = fill_header(unit.window, length_word_size); failed(e)) return e;
  // Only the magnitude matters here: -20 and 20 both give 20 characters of text.
  const std::int64_t size = std::abs(LengthWord::read(ahead(unit.window), unit.connection));
  return take(unit, length_word_size, size, length_word_size);
}

// Without framing the record is whatever has been read, and a READ uses up only what it takes.
Error get_unframed(for_lub& unit) {
  FileWindow& window = unit.window;
  if (Error e = flush(window); failed(e)) return e;
  // On a disk a full batch is wanted, but elsewhere one character is enough, so that a READ does
  // not wait for input it may not need. Reaching the end of the file is no error while characters
  // remain.
  if (ahead(window).size() < (window.on_disk() ? window.batch : 1)) {
    const Error error = read_more(window);
    if (failed(error) && (error != Error::end_of_file || ahead(window).empty())) return error;
  }
  return take(unit, 0, std::ssize(ahead(window)), 0);
}

Error get_framed(for_lub& unit) {
  // The line end is part of RECL: a record of 80 bytes then has 78 of text and a trailer of 2.
  const std::int64_t line_end = has_line_ends(unit) ? 2 : 0;
  switch (unit.connection.record_type) {
    case for_record_type::fixed: return take(unit, 0, unit.connection.recl - line_end, line_end);
    case for_record_type::variable: return get_counted(unit);
    case for_record_type::stream: return get_unframed(unit);
    default: return get_line(unit);
  }
}

}  // namespace

Error prepare_for_input(for_lub& unit) {
  for_file_ref& file = echo_file(unit);
  if (file.line == Line::closed && !file.unfinished_line && !file.bare_prompt) return Error::none;
  if (Error e = end_open_line(file, unit, false); failed(e)) return e;
  // The answer to a prompt is typed on its line, and ends it.
  platform::Guard guard(file.lock);
  if (file.line == Line::prompted) file.line = Line::closed;
  file.unfinished_line = file.bare_prompt = false;
  return Error::none;
}

Error for__get_record(for_lub& unit) {
  // The rest of an open record is the same record, so it is neither counted again nor preceded by
  // the work on prompts.
  if (unit.framing.state == State::text_left_open) return resume(unit);
  end_input_record(unit, false);
  if (Error e = prepare_for_input(unit); failed(e)) return e;
  if (Error e = get_framed(unit); failed(e)) return e;

  count_record(unit);
  if (unit.input.text != std::string_view(&control_z, 1)) return Error::none;
  // The mark counts as taken, so end_input_record() does not step back in front of it when the
  // unit has no framing.
  unit.input.position = 1;
  return Error::end_of_file;
}

void strip_carriage_returns(for_lub& unit) {
  const for_record_type type = unit.connection.record_type;
  if (type != for_record_type::stream_lf && type != for_record_type::stream_crlf) return;
  // Text and trailer keep their sum, which stepping back relies on. "AB" with two CRs and a
  // trailer of 1 becomes "AB" with a trailer of 3.
  for (; unit.input.text.ends_with('\r'); unit.input.text.remove_suffix(1)) ++unit.framing.trailer;
}

void end_input_record(for_lub& unit, bool leave_open) {
  Framing& framing = unit.framing;
  if (framing.state != State::reading_text) return;
  const InputRecord& record = unit.input;
  const bool unframed = unit.connection.record_type == for_record_type::stream;

  // The position may have passed the end of the text, hence the minimum. With 10 characters, 4 of
  // them taken, and a trailer of 2, the room is 6, and leaving the record open moves the window
  // back by 8, to the fifth character.
  framing.room = record.text.size() - std::min(record.position, record.text.size());
  if (leave_open || unframed) advance(unit.window, -(framing.room + framing.trailer));
  framing.state = leave_open && !unframed ? State::text_left_open : State::between_records;
  unit.input = {.text = {}, .taken_before = leave_open ? last_taken(record) : '\0'};
}

bool is_open_ended(const for_lub& unit) {
  return unit.connection.record_type == for_record_type::stream && unit.window.on_disk();
}

Error lengthen_input_record(for_lub& unit) {
  FileWindow& window = unit.window;
  // Reading would move the whole record in memory only to find that out, and in every statement anew.
  if (position(window) == file_size(window)) return Error::end_of_file;
  // The window goes back to the start of the record, so that read_more() keeps it and adds to it.
  // The view is then taken anew, as the bytes may have moved, and this is done after an error too.
  // The reader's position is an index and stays right.
  advance(window, -std::ssize(unit.input.text));
  const Error error = read_more(window);
  unit.input.text = ahead(window);
  advance(window, std::ssize(unit.input.text));
  return error;
}

void close_input_record(for_lub& unit) {
  end_input_record(unit, false);
  if (unit.framing.state != State::text_left_open) return;
  unit.framing.state = State::between_records;
  // This cannot fail: nothing is held, and what is not on a disk is still in the window.
  static_cast<void>(
      seek_to(unit.window, position(unit.window) + unit.framing.room + unit.framing.trailer, Error::read));
}

Error for__get_direct_record(for_lub& unit, std::int64_t number) {
  close_input_record(unit);
  FileWindow& window = unit.window;
  const std::size_t recl = unit.connection.recl;
  if (Error e = seek_record(unit, number, Error::read); failed(e)) return e;
  if (Error e = probe_direct_record(unit, recl); failed(e)) return e;

  std::string_view record = ahead(window).substr(0, recl);
  if (record.size() < recl) {
    // The file may end inside its last record. With a RECL of 80 and 30 bytes left, 50 blanks are
    // added, in a buffer of the framing's own, which the text then points into.
    Vector<char>& padded = unit.framing.padded;
    if (failed(padded.resize(recl))) return Error::no_buffer_memory;
    std::fill(std::ranges::copy(record, padded.begin()).out, padded.end(), ' ');
    record = view(padded);
  }
  unit.input = {record.substr(has_status_byte(unit), direct_capacity(unit))};
  count_record(unit);
  // The window moves by the full RECL even if the file ended sooner. The framing state is not set
  // to reading_text, so ending this record later moves nothing.
  return seek_to(window, position(window) + recl, Error::read);
}

}  // namespace qarnel
