// Reading unformatted records, piece by piece. Every length comes from the file, and none is trusted.
#include <algorithm>

#include "libfor/record/framing.h"
#include "libfor/record/unformatted.h"

namespace qarnel {
namespace {

using State = Framing::State;
using Type = for_record_type;

// A piece up to this long is read as a whole before any variable changes.
constexpr std::int64_t short_piece = 65536;

// Makes sure of a longer piece without reading it, where that can be done. As with a short one, a file that
// ends too early is an error when that is found, and from then on has simply ended before the piece.
Error check_long_piece(for_lub& unit, std::int64_t size) {
  FileWindow& window = unit.window;
  const std::int64_t file_end = window.on_disk() ? file_size(window) : -1;
  const std::int64_t begin = position(window);
  if (file_end < 0 || begin + size <= file_end) return fill(window, 1);
  const bool known = std::exchange(unit.framing.cut_piece, begin) == begin;
  return known || begin + std::ssize(ahead(window)) >= file_end ? Error::end_of_file : Error::read;
}

inline Error enter(for_lub& unit, std::int64_t header, std::int64_t size, std::int64_t trailer,
                   bool continued) {
  const std::int64_t total = header + size + trailer;
  if (Error e = total <= short_piece ? fill(unit.window, total) : check_long_piece(unit, total); failed(e))
    return e;
  advance(unit.window, header);
  unit.framing.room = size;
  unit.framing.trailer = trailer;
  unit.framing.continued = continued;
  return Error::none;
}

// Bytes that give no data count as a record all the same, so that BACKSPACE knows where the unit is.
Error pass_over(for_lub& unit, std::int64_t size, Error error) {
  advance(unit.window, std::min(size, std::ssize(ahead(unit.window))));
  count_record(unit);
  return error;
}

Error enter_subrecord(for_lub& unit) {
  if (Error e = fill_header(unit.window, length_word_size); failed(e)) return e;
  const std::int64_t length = LengthWord::read(ahead(unit.window), unit.connection);
  if (Error e = enter(unit, length_word_size, std::abs(length), length_word_size, length < 0); failed(e))
    return e;
  const bool is_end_mark = unit.framing.first && length == 1 && ahead(unit.window)[0] == control_z;
  return is_end_mark ? pass_over(unit, 1 + length_word_size, Error::end_of_file) : Error::none;
}

Error enter_segment(for_lub& unit) {
  if (Error e = fill_header(unit.window, sizeof(SegmentHeader)); failed(e)) return e;
  const SegmentHeader header = SegmentHeader::read(ahead(unit.window));
  if (header.is_end_mark()) return pass_over(unit, sizeof header, Error::end_of_file);
  if (header.length < 0) return Error::record_too_long;
  if (header.length < SegmentHeader::control_size) return Error::segmented_format;

  const std::int64_t size = header.length - SegmentHeader::control_size;
  if (Error e = enter(unit, sizeof header, size, header.padding(), !header.ends_record()); failed(e))
    return e;
  if (!unit.framing.first || header.starts_record()) return Error::none;
  return pass_over(unit, size + header.padding(), Error::segmented_format);
}

Error enter_length_byte_segment(for_lub& unit) {
  FileWindow& window = unit.window;
  if (Error e = fill_header(window, 1); failed(e)) return e;
  if (position(window) == 0) {
    if (ahead(window)[0] != length_byte::signature) return Error::unformatted_structure;
    advance(window, 1);
    if (Error e = fill_header(window, 1); failed(e)) return e;
  }

  const char lead = ahead(window)[0];
  const auto length = static_cast<std::uint8_t>(lead);
  if (length == length_byte::end_mark) return pass_over(unit, 1, Error::end_of_file_relaxed);
  if (length > length_byte::end_mark) return Error::unformatted_structure;
  const std::int64_t size = length_byte::data_size(length);
  if (Error e = enter(unit, 1, size, 1, length == length_byte::continued); failed(e)) return e;
  return ahead(window)[size] == lead ? Error::none : pass_over(unit, size + 1, Error::unformatted_structure);
}

Error enter_line(for_lub& unit) {
  std::string_view line;
  std::int64_t trailer;
  if (Error e = find_line(unit, line, trailer); failed(e)) return e;
  return enter(unit, 0, std::ssize(line), trailer, false);
}

// A stream is one piece without an end.
Error enter_stream(for_lub& unit) {
  unit.framing.room = INT64_MAX;
  unit.framing.trailer = 0;
  unit.framing.continued = false;
  return fill_header(unit.window, 1);
}

Error enter_piece(for_lub& unit) {
  switch (unit.connection.record_type) {
    case Type::fixed: return enter(unit, 0, unit.connection.recl, 0, false);
    case Type::variable: return enter_subrecord(unit);
    case Type::segmented: return enter_segment(unit);
    case Type::stream:
      return unit.connection.length_byte_framed() ? enter_length_byte_segment(unit) : enter_stream(unit);
    default: return enter_line(unit);
  }
}

bool is_plain_stream(const for_lub& unit) {
  return unit.connection.record_type == Type::stream && !unit.connection.length_byte_framed();
}

// The file has ended inside a record.
Error cut_short(Error error) { return error == Error::end_of_file ? Error::read : error; }

Error leave_piece(for_lub& unit) {
  FileWindow& window = unit.window;
  const std::int64_t rest = std::exchange(unit.framing.room, 0) + std::exchange(unit.framing.trailer, 0);
  if (rest <= std::ssize(ahead(window))) {
    advance(window, rest);
    return Error::none;
  }
  if (unit.framing.numbered) return seek_to(window, position(window) + rest, Error::read);
  return cut_short(skip(window, rest));
}

Error next_piece(for_lub& unit) {
  Error error = leave_piece(unit);
  unit.framing.first = false;
  if (!failed(error)) error = enter_piece(unit);
  // Where the framing is broken, there is no rest of the record to pass over.
  if (failed(error)) unit.framing.state = State::between_records;
  return error;
}

// Fills as much of `bytes` as the piece has data for, and leaves the rest.
Error get_within_piece(for_lub& unit, std::span<char>& bytes) {
  const std::size_t wanted = std::min(std::ssize(bytes), unit.framing.room);
  std::size_t count;
  const Error error = for__read_bytes(unit.window, bytes.first(wanted), count);
  unit.framing.room -= count;
  bytes = bytes.subspan(count);
  if (error != Error::end_of_file || is_plain_stream(unit)) return error;
  if (!unit.framing.numbered) return Error::read;

  // The last record of a direct file may be incomplete.
  const std::size_t missing = wanted - count;
  std::ranges::fill(bytes.first(missing), '\0');
  unit.framing.room -= missing;
  bytes = bytes.subspan(missing);
  return seek_to(unit.window, position(unit.window) + missing, Error::read);
}

}  // namespace

Error start_reading(for_lub& unit) {
  if (Error e = for__wseq_close_kfile_record(unit); failed(e)) return e;
  unit.framing.numbered = false;
  unit.framing.first = true;
  if (Error e = enter_piece(unit); failed(e)) return e;
  unit.framing.state = State::reading;
  count_record(unit);
  return Error::none;
}

Error start_reading(for_lub& unit, std::int64_t number) {
  Framing& framing = unit.framing;
  framing.state = State::between_records;
  if (Error e = seek_record(unit, number, Error::read); failed(e)) return e;
  if (Error e = probe_direct_record(unit, std::min(unit.connection.recl, short_piece)); failed(e)) return e;

  advance(unit.window, has_status_byte(unit));
  framing.room = unit.connection.recl - has_status_byte(unit);
  framing.trailer = 0;
  framing.continued = false;
  framing.numbered = true;
  framing.state = State::reading;
  count_record(unit);
  return Error::none;
}

Error get_across_pieces(for_lub& unit, std::span<char>& bytes) {
  Framing& framing = unit.framing;
  for (;;) {
    if (Error e = get_within_piece(unit, bytes); failed(e)) return e;
    if (bytes.empty()) return Error::none;

    if (framing.numbered && unit.connection.form == Form::binary) {
      if (Error e = start_reading(unit, unit.progress.record_number); failed(e)) return e;
    } else if (!framing.continued) {
      return unit.connection.length_byte_framed() ? Error::too_much_data_relaxed : Error::too_much_data;
    } else if (Error e = next_piece(unit); failed(e)) {
      return e;
    }
  }
}

Error finish_reading(for_lub& unit) {
  while (unit.framing.continued) {
    if (Error e = next_piece(unit); failed(e)) return e;
  }
  unit.framing.state = State::between_records;
  return is_plain_stream(unit) ? Error::none : leave_piece(unit);
}

}  // namespace qarnel
