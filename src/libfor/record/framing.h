// The bytes that frame records in a file, and the bookkeeping that all readers and writers share.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "libfor/record/window.h"
#include "libfor/unit/lub.h"

namespace qarnel {

// A record of this one byte is an end of file.
constexpr char control_z = '\x1A';

// VARIABLE: the length before and after the data. A record too long for that is cut into subrecords; a
// negative leading word announces another one, and a negative trailing word follows an earlier one.
constexpr std::int64_t length_word_size = 4;

// Holds its bytes in the order of the file.
class LengthWord {
 public:
  LengthWord(std::int64_t length, const Connection& connection)
      : word_(in_order(static_cast<std::uint32_t>(length), connection)) {}

  std::string_view bytes() const { return {reinterpret_cast<const char*>(&word_), sizeof word_}; }

  static std::int64_t read(std::string_view bytes, const Connection& connection) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data(), sizeof word);
    return static_cast<std::int32_t>(in_order(word, connection));
  }

 private:
  static std::uint32_t in_order(std::uint32_t word, const Connection& connection) {
    return connection.representation.big_endian ? __builtin_bswap32(word) : word;
  }

  std::uint32_t word_;
};

// SEGMENTED: each segment has this header, always low byte first, and is padded to an even length.
struct SegmentHeader {
  enum : std::uint16_t { middle = 0, first = 1, last = 2 };
  static constexpr std::int64_t control_size = 2;
  static constexpr std::int64_t most_data = INT16_MAX - control_size;

  std::int16_t length;  // of the control word and the data
  std::uint16_t control;

  static SegmentHeader read(std::string_view bytes) {
    SegmentHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
  }

  std::string_view bytes() const { return {reinterpret_cast<const char*>(this), sizeof *this}; }
  bool is_end_mark() const { return length == 1 && static_cast<char>(control) == control_z; }
  bool starts_record() const { return control == first || control == (first | last); }
  bool ends_record() const { return control == last || control == (first | last) || control == control_z; }
  std::int64_t padding() const { return length % 2; }
};

constexpr SegmentHeader segmented_end_mark{1, control_z};

// Length-byte framing: a signature, then segments between two copies of their length, then an end mark.
namespace length_byte {
constexpr char signature = 'K';
constexpr std::uint8_t most_data = 128;
constexpr std::uint8_t continued = 129;  // a full segment that is not the record's last
constexpr std::uint8_t end_mark = 130;

constexpr std::int64_t data_size(std::uint8_t length) { return length == continued ? most_data : length; }
}  // namespace length_byte

constexpr std::string_view terminator(for_record_type type) {
  switch (type) {
    case for_record_type::stream_lf: return "\n";
    case for_record_type::stream_cr: return "\r";
    case for_record_type::stream_crlf: return "\r\n";
    default: return "";
  }
}

inline bool has_fortran_control(const for_lub& unit) {
  return unit.connection.carriage_control == CarriageControl::fortran;
}

// A record length includes this much room for the bytes that replace a carriage-control character.
constexpr std::int64_t fortran_allowance = 5;

// In legacy mode each record of a relative file begins with a byte that says whether it is in use.
constexpr char status_in_use = ' ';
constexpr char status_deleted = '@';

inline bool has_status_byte(const for_lub& unit) {
  return unit.style.legacy_mode && unit.connection.direct() &&
         unit.connection.organization == Organization::relative;
}

// With relaxed records a formatted direct file can be read as text: each record ends in CR LF.
inline bool has_line_ends(const for_lub& unit) {
  return unit.style.relaxed_records && unit.connection.direct() && unit.connection.formatted();
}

inline void count_record(for_lub& unit) {
  Progress& progress = unit.progress;
  ++progress.record_number;
  progress.position_asis = progress.at_eof = progress.no_current_record = false;
}

// Cuts the file at the position if a move has asked for that. A failure leaves it armed. Output that follows
// diagnostics to the end of their file cuts nothing off.
inline Error end_file_at_position(FileWindow& window) {
  if (!window.truncate_after_write) return Error::none;
  if (!follows_diagnostics(window)) {
    if (Error e = truncate(window, Error::write); failed(e)) return e;
  }
  window.truncate_after_write = false;
  return Error::none;
}

// A sequential WRITE makes its record the last of the file, which takes a system call only after a move. The
// file is cut before the record reaches it, so that a statement that fails leaves the old file as it was, or
// cut where its record would have begun, and never with its record in front of the old one's tail.
inline Error close_sequential_record(for_lub& unit) {
  if (Error e = end_file_at_position(unit.window); failed(e)) return e;
  if (Error e = close_record(unit.window, unit.connection.buffered); failed(e)) return e;
  count_record(unit);
  unit.progress.endfile_written = false;
  return Error::none;
}

// A file that ends within the header of a record has simply ended.
inline Error fill_header(FileWindow& window, std::size_t size) {
  while (ahead(window).size() < size || window.held) {
    if (Error e = read_more(window); failed(e)) return e;
  }
  return Error::none;
}

// Bytes that are no record of the program's: a line feed, an end mark. A failure takes them back.
Error put_raw(FileWindow& window, std::string_view bytes, bool buffered);
inline Error put_raw(for_lub& unit, std::string_view bytes) {
  return put_raw(unit.window, bytes, unit.connection.buffered);
}

// Takes back the record being written. One that is partly in the file is replaced by the next.
void abandon_output(for_lub& unit);

// The line at the position, without its terminator; `trailer` counts the bytes of that. The last line of a
// formatted file needs none. The position stays at the start of the line.
Error find_line(for_lub& unit, std::string_view& line, std::int64_t& trailer);

// Stands at record n of a direct file.
Error seek_record(for_lub& unit, std::int64_t n, Error error);

// Reads the start of the record at the position. Error 36 when it was never written, or deleted.
Error probe_direct_record(for_lub& unit, std::size_t count);

}  // namespace qarnel
