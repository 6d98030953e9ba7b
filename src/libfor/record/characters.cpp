/*
 * Moves single characters between a unit and its caller, and sets the unit's byte position.
 * Reading peeks at the next character in the window and then consumes it, keeping the framing in
 * step when a READ has left a record open. Writing adds to the current record when the unit holds
 * lines, and otherwise puts the byte out raw. Reads and seeks first close the record being written
 * and flush the window.
 */
#include "libfor/record/characters.h"

#include <algorithm>

#include "libfor/record/framing.h"
#include "libfor/record/position.h"
#include "libfor/record/text.h"
#include "libfor/record/unformatted.h"
#include "libfor/unit/file_table.h"

namespace qarnel {
namespace {

using platform::Origin;

bool holds_lines(const for_lub& unit) { return unit.connection.formatted() && unit.connection.sequential(); }

void lose_count(for_lub& unit) {
  unit.progress.record_number = Progress::unknown_record;
  unit.progress.position_asis = false;
}

// Others may read standard input after us, so it is not read ahead. A console gives a line at a time anyway.
Error look_ahead(FileWindow& window, std::size_t count) {
  const bool bytewise = window.reads_standard_input() && window.input_type != platform::FileType::character;
  while (ahead(window).size() < count || window.held) {
    if (Error e = read_more(window, bytewise ? 1 : 0); failed(e)) return e;
  }
  return Error::none;
}

// The bytes of the next character, which is the last of them.
Error peek(for_lub& unit, std::string_view& bytes) {
  FileWindow& window = unit.window;
  if (Error e = look_ahead(window, 1); failed(e)) return e;
  const bool may_end_line = ahead(window)[0] == '\r' && (holds_lines(unit) || !window.on_disk());
  // A CR is taken together with the byte behind it only if that is a line feed, so the last byte
  // of the view is the character to deliver. When the second look fails, as at the end of the
  // file, the CR is delivered alone and the error is dropped.
  const bool ends_line = may_end_line && !failed(look_ahead(window, 2)) && ahead(window)[1] == '\n';
  bytes = ahead(window).substr(0, ends_line ? 2 : 1);
  return Error::none;
}

// The bytes may come out of a record that a non-advancing READ has left open.
void consume(for_lub& unit, std::string_view bytes) {
  Framing& framing = unit.framing;
  advance(unit.window, std::ssize(bytes));
  if (framing.state != Framing::State::text_left_open) return;
  // The room counts text without the line end. At zero the record is still open, because its end
  // lies ahead; taking CR LF then makes the room -2, and the record is done.
  framing.room -= std::ssize(bytes);
  if (framing.room < 0) framing.state = Framing::State::between_records;
}

Error end_reading(for_lub& unit) {
  return unit.window.reads_standard_input() ? give_back(unit.window) : Error::none;
}

Error store(OutputRecord& record, char character) {
  // The position may lie beyond the text, and the gap is filled with blanks. With two characters
  // and position 4, the text grows to five and the new character becomes the fifth.
  while (record.text.size() <= record.position) {
    if (Error e = record.text.push_back(' '); failed(e)) return e;
  }
  record.text[record.position++] = character;
  return Error::none;
}

// FORTRAN control would swallow the first character. After a prompt the text goes on in the same line.
Error begin_text(for_lub& unit) {
  if (unit.connection.carriage_control != CarriageControl::fortran || unit.output.position != 0)
    return Error::none;
  return store(unit.output, unit.file_ref->line == Line::prompted ? '+' : ' ');
}

Error make_room(for_lub& unit) {
  const std::size_t capacity = text_capacity(unit);
  // A full record is extended by just what is lacking: at position 80 with a capacity of 80, by
  // one. A record that cannot grow is written out, and the character starts the next one, which
  // needs its own control character.
  if (unit.output.position < capacity) return Error::none;
  if (unit.connection.extensible) return for__put_extend(unit, unit.output.position + 1 - capacity);
  if (Error e = for__put_formatted_record(unit); failed(e)) return e;
  return begin_text(unit);
}

Error put_into_record(for_lub& unit, char character) {
  if (Error e = start_formatted_record(unit); failed(e)) return e;
  if (Error e = begin_text(unit); failed(e)) return e;
  // With this mark still set, FORTRAN control would end the record as a prompt.
  unit.output.prompt_pending = false;
  if (character == '\n') return for__put_formatted_record(unit);

  if (Error e = make_room(unit); failed(e)) return e;
  if (Error e = store(unit.output, character); failed(e)) return e;
  if (unit.connection.console()) return put_unterminated_record(unit);
  leave_record_waiting(unit);
  return Error::none;
}

Error move(for_lub& unit, std::int64_t offset, Origin origin) {
  const std::int64_t here = stream_position(unit);
  const std::int64_t base = origin == Origin::start ? 0
                            : origin == Origin::end ? file_size(unit.window)
                                                    : here;
  std::int64_t target;
  // A negative base includes a file size that could not be found. The sum is checked for overflow
  // before anything moves.
  if (base < 0 || __builtin_add_overflow(base, offset, &target)) return Error::not_seekable;
  // Off the disk, only a request to stay in place is accepted.
  if (!unit.window.on_disk() && (offset != 0 || origin != Origin::current)) return Error::not_seekable;
  if (Error e = seek_stream(unit, target, Error::not_seekable); failed(e)) return e;
  return for__sync_file_position(unit.window, Error::not_seekable);
}

}  // namespace

Error prepare_for_characters(for_lub& unit) {
  // The count is given up first, so it is unknown even when a later step fails.
  lose_count(unit);
  if (Error e = for__wseq_close_kfile_record(unit); failed(e)) return e;
  if (Error e = unit.file_ref ? prepare_for_input(unit) : Error::none; failed(e)) return e;
  return flush(unit.window);
}

Error get_character(for_lub& unit, char& character) {
  std::string_view bytes;
  if (Error e = prepare_for_characters(unit); failed(e)) return e;
  if (Error e = peek(unit, bytes); failed(e)) return e;
  character = bytes.back();
  consume(unit, bytes);
  return end_reading(unit);
}

Error get_part_of_line(for_lub& unit, std::span<char> text, std::size_t& count) {
  count = 0;
  if (Error e = prepare_for_characters(unit); failed(e)) return e;
  for (std::string_view bytes;; text[count++] = bytes.back()) {
    if (Error e = peek(unit, bytes); failed(e)) return e;
    const bool ends_line = bytes.back() == '\n';
    // A full buffer still takes a line end, but leaves any other character unread. With room for
    // three, "abc" and a line feed are used up and give a count of 3, while "abcd" leaves the "d"
    // for the next call. The line feed is not stored, so a count below the size means, without an
    // error, that the line has ended.
    if (ends_line || count < text.size()) consume(unit, bytes);
    if (ends_line || count == text.size()) return end_reading(unit);
  }
}

Error put_character(for_lub& unit, char character) {
  if (unit.connection.action == Action::read) return Error::read_only;
  if (!holds_lines(unit)) close_input_record(unit);
  // In a line the character can wait in the record; a raw byte goes straight to the file, which is
  // why an open input record had to be closed first.
  const Error error = holds_lines(unit) ? put_into_record(unit, character) : put_raw(unit, {&character, 1});
  if (failed(error)) abandon_transfer(unit);
  lose_count(unit);
  return error;
}

Error seek_byte(for_lub& unit, std::int64_t offset, Origin origin) {
  if (Error e = for__wseq_close_kfile_record(unit); failed(e)) return e;
  if (Error e = flush(unit.window); failed(e)) return e;
  if (Error e = move(unit, offset, origin); failed(e)) return e;

  lose_count(unit);
  // Fixed record lengths let the number be found again: with a RECL of 100, byte 250 lies in
  // record 3.
  if (unit.connection.direct())
    unit.progress.record_number = position(unit.window) / unit.connection.recl + 1;
  unit.progress.at_eof = false;
  arm_truncation(unit);
  return Error::none;
}

void share_handle(for_lub& unit) {
  // Output that cannot be written stays held, and a later statement tells of it.
  static_cast<void>(for__sync_file_position(unit.window, Error::write));
  // Set only after the held output has been tried. From then on step_back, for one, also moves the
  // file's own pointer to match the window.
  unit.window.shared_pointer = true;
}

}  // namespace qarnel
