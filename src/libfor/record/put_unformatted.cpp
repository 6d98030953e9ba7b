// Writing unformatted records. A record is a chain of pieces: subrecords, segments, or just one. A piece
// starts with a blank header, which is filled in when its length is known.
#include <algorithm>

#include "libfor/record/framing.h"
#include "libfor/record/unformatted.h"

namespace qarnel {
namespace {

using State = Framing::State;
using Type = for_record_type;

constexpr std::int64_t unlimited = INT64_MAX;

// RECL= binds the records of a plain unformatted file only when it is less than a block.
std::int64_t record_limit(const for_lub& unit) {
  // The order of the cases matters: extensible records have no limit whatever their type, and a
  // terminated record gives up one byte of RECL=. The others lose two length words if variable,
  // none if not. If a length word took 4 bytes and a block 8192, an unformatted RECL= of 8196
  // would be unlimited and 8195 would give 8187.
  const Connection& connection = unit.connection;
  if (connection.extensible) return unlimited;
  if (is_terminated(connection.record_type)) return connection.recl - 1;
  const std::int64_t word = connection.record_type == Type::variable ? length_word_size : 0;
  const bool streams =
      connection.form == Form::unformatted && connection.recl - word >= unit.window.block_size;
  return streams ? unlimited : connection.recl - 2 * word;
}

// Counts the data from piece_begin to the position, so it must be called before anything is
// written behind the data.
std::int64_t piece_size(const for_lub& unit, std::int64_t header) {
  return position(unit.window) - unit.framing.piece_begin - header;
}

Error write_byte(FileWindow& window, std::uint8_t byte) {
  return write_filler(window, static_cast<char>(byte), 1);
}

// Room for the header, the data and one closing byte is made before the header goes in, because
// the header is zeros until the closing function patches it.
Error open_segment(for_lub& unit, std::int64_t header, std::int64_t room) {
  unit.framing.room = room;
  if (Error e = keep_room(unit.window, header + room + 1); failed(e)) return e;
  return write_filler(unit.window, 0, header);
}

Error open_piece(for_lub& unit) {
  const Connection& connection = unit.connection;
  Framing& framing = unit.framing;
  // Taken before the header is written: both piece_size() and the patches of the header count from
  // here.
  framing.piece_begin = position(unit.window);
  switch (connection.record_type) {
    case Type::fixed:
      framing.room = connection.recl;
      // The status byte goes through put_bytes() and so takes its byte from the room: of a RECL=
      // of 80, 79 are left for data.
      return framing.numbered && has_status_byte(unit) ? put_bytes(unit, {&status_in_use, 1}) : Error::none;
    case Type::variable:
      // In a pipe, which cannot be patched later, every piece must pass through put_across_pieces().
      framing.room = unit.window.on_disk() ? std::min(record_limit(unit), framing.subrecord_limit) : 0;
      return for__write_bytes(unit.window, LengthWord(0, connection).bytes());
    case Type::segmented:
      return open_segment(unit, sizeof(SegmentHeader), std::min(connection.recl, SegmentHeader::most_data));
    default:
      if (connection.length_byte_framed()) return open_segment(unit, 1, length_byte::most_data);
      framing.room = record_limit(unit);
      return Error::none;
  }
}

// The sign of the leading word tells that another subrecord follows, that of the trailing word
// that one came before. Three subrecords of 100 bytes get -100 and 100, -100 and -100, then 100
// and -100. The size is taken first, as the trailing word would add to it.
Error for__wseq_close_subrecord(for_lub& unit, bool last) {
  const std::int64_t size = piece_size(unit, length_word_size);
  const LengthWord leading(last ? size : -size, unit.connection);
  const LengthWord trailing(unit.framing.first ? size : -size, unit.connection);
  if (Error e = patch(unit.window, unit.framing.piece_begin, leading.bytes()); failed(e)) return e;
  return for__write_bytes(unit.window, trailing.bytes());
}

// The length counts the control bytes but not the padding, which is written afterwards. A record
// of one segment carries both flags.
Error close_segment(for_lub& unit, bool last) {
  const SegmentHeader header{
      static_cast<std::int16_t>(piece_size(unit, sizeof header) + SegmentHeader::control_size),
      static_cast<std::uint16_t>((unit.framing.first ? SegmentHeader::first : 0) |
                                 (last ? SegmentHeader::last : 0))};
  if (Error e = patch(unit.window, unit.framing.piece_begin, header.bytes()); failed(e)) return e;
  return write_filler(unit.window, 0, header.padding());
}

// The same byte stands before and after the data. A segment that is continued is full, so it holds
// a marker in place of a length; a last one with 5 bytes has 5 at both ends.
Error close_length_byte_segment(for_lub& unit, bool last) {
  const char length = static_cast<char>(last ? piece_size(unit, 1) : length_byte::continued);
  if (Error e = patch(unit.window, unit.framing.piece_begin, {&length, 1}); failed(e)) return e;
  return for__write_bytes(unit.window, {&length, 1});
}

Error close_piece(for_lub& unit, bool last) {
  switch (unit.connection.record_type) {
    // What is left of the room is exactly the gap up to RECL=, so a short record is filled with
    // zeros.
    case Type::fixed: return write_filler(unit.window, 0, unit.framing.room);
    case Type::variable: return for__wseq_close_subrecord(unit, last);
    case Type::segmented: return close_segment(unit, last);
    default:
      if (unit.connection.length_byte_framed()) return close_length_byte_segment(unit, last);
      return for__write_bytes(unit.window, terminator(unit.connection.record_type));
  }
}

Error start_record(for_lub& unit, bool numbered) {
  Framing& framing = unit.framing;
  framing.state = State::writing;
  framing.numbered = numbered;
  framing.first = true;
  open_record(unit.window);
  // Only the first record of a file has the signature before it. It comes after open_record(), so
  // it counts as part of that record.
  if (unit.connection.length_byte_framed() && position(unit.window) == 0) {
    if (Error e = write_byte(unit.window, length_byte::signature); failed(e)) return e;
  }
  return open_piece(unit);
}

Error close_numbered_record(for_lub& unit) {
  if (Error e = close_piece(unit, true); failed(e)) return e;
  return close_record(unit.window, unit.connection.buffered);
}

// The piece is full, and more bytes are to come.
Error next_piece(for_lub& unit) {
  // The flag is cleared after the close, since the piece being closed may itself be the first and
  // its framing says so.
  if (!unit.framing.numbered) {
    if (Error e = close_piece(unit, false); failed(e)) return e;
    unit.framing.first = false;
    return open_piece(unit);
  }
  // A numbered record cannot go on in a second piece. It is completed with what fitted, and then
  // either the statement fails or, for binary, the data run on into the next record. With a RECL=
  // of 100, 250 bytes fill two records and half of a third, whose rest is zeros.
  if (Error e = close_numbered_record(unit); failed(e)) return e;
  if (unit.connection.form != Form::binary) return Error::record_overflow;
  count_record(unit);
  return start_unformatted_record(unit, unit.progress.record_number);
}

bool has_further_pieces(const for_lub& unit) {
  const Connection& connection = unit.connection;
  // A variable record can be split only where the subrecord limit is the lower one; at the record
  // limit itself there is nothing to go on with.
  if (connection.record_type == Type::variable) return record_limit(unit) > unit.framing.subrecord_limit;
  return unit.framing.numbered || connection.record_type == Type::segmented ||
         connection.length_byte_framed();
}

// The length in front is not known until the record ends, and a pipe cannot be patched, so the
// whole record stays in memory. It must therefore fit in a single subrecord.
Error put_in_window(for_lub& unit, std::string_view bytes) {
  const std::int64_t limit = std::min(record_limit(unit), unit.framing.subrecord_limit);
  if (piece_size(unit, length_word_size) + std::ssize(bytes) > limit) return Error::record_overflow;
  if (Error e = keep_room(unit.window, bytes.size()); failed(e)) return e;
  hold_back(unit.window, bytes);
  return Error::none;
}

}  // namespace

Error start_unformatted_record(for_lub& unit) { return start_record(unit, false); }

Error start_unformatted_record(for_lub& unit, std::int64_t number) {
  if (Error e = seek_record(unit, number, Error::write); failed(e)) return e;
  unit.progress.no_current_record = true;
  return start_record(unit, true);
}

Error put_across_pieces(for_lub& unit, std::string_view bytes, std::size_t grain) {
  const Connection& connection = unit.connection;
  Framing& framing = unit.framing;
  if (connection.record_type == Type::variable && !unit.window.on_disk()) return put_in_window(unit, bytes);
  if (!has_further_pieces(unit)) return Error::record_overflow;

  // Elsewhere a reader could not tell the gap from data.
  const bool keeps_elements_whole =
      framing.numbered
          ? connection.form != Form::binary
          : connection.record_type == Type::segmented && static_cast<std::int64_t>(grain) <= connection.recl;
  // Bytes that fill the piece exactly do not open another, so the close can still mark it as the
  // last.
  while (std::ssize(bytes) > framing.room) {
    // With room for 10 and a grain of 4, 8 bytes go in and the next element starts a new piece. An
    // element longer than RECL= would make this 0 in each segment, without end, which is why the
    // segmented case compares the grain first.
    const std::size_t count = framing.room - (keeps_elements_whole ? framing.room % grain : 0);
    if (Error e = put_bytes(unit, bytes.substr(0, count)); failed(e)) return e;
    bytes.remove_prefix(count);
    if (Error e = next_piece(unit); failed(e)) return e;
  }
  return put_bytes(unit, bytes);
}

Error for__put_unformatted_record(for_lub& unit) {
  Framing& framing = unit.framing;
  if (framing.numbered) {
    if (Error e = close_numbered_record(unit); failed(e)) return e;
    count_record(unit);
  } else {
    if (Error e = close_piece(unit, true); failed(e)) return e;
    if (Error e = close_sequential_record(unit); failed(e)) return e;
    // The mark is not written here, since another WRITE may follow; for__wseq_close_kfile_record()
    // writes it before anything else is done with the file.
    framing.end_mark_owed = unit.connection.length_byte_framed();
  }
  framing.state = State::between_records;
  return Error::none;
}

bool withdraw_empty_record(for_lub& unit) {
  if (position(unit.window) != unit.window.record_begin) return false;
  abandon_record(unit.window);
  unit.framing.state = State::between_records;
  return true;
}

Error for__wseq_close_kfile_record(for_lub& unit) {
  // The flag is cleared only after the mark is written, so a failed attempt is made again and a
  // second call writes nothing.
  if (!unit.framing.end_mark_owed) return Error::none;
  const char mark = static_cast<char>(length_byte::end_mark);
  // A record that failed half way may lie behind the mark.
  if (Error e = end_file_at_position(unit.window); failed(e)) return e;
  // Held back, the mark would outlast a statement that fails, and hide the records written after that.
  if (Error e = put_raw(unit.window, {&mark, 1}, false); failed(e)) return e;
  unit.framing.end_mark_owed = false;
  return Error::none;
}

}  // namespace qarnel
