/*
 * Moves a unit to its records, finds where they end, and takes back output that failed. A direct
 * READ goes through seek_record first and probe_direct_record after it, while lines are found by
 * reading ahead until a terminator turns up. After a failed sequential write, abandon_output can
 * arm a cut that the next record's closing carries out.
 */
#include "libfor/record/framing.h"

#include <algorithm>

namespace qarnel {
namespace {

// Others may read standard input after us, so we take no more of it than we can give back.
std::size_t line_request(const FileWindow& window, std::size_t so_far) {
  constexpr std::size_t usual_line = 256;
  if (!window.reads_standard_input() || window.input_type == platform::FileType::character) return 0;
  // On disk the request grows with the line: 256 bytes, 256 more, then 512, so a long line takes
  // few reads.
  return window.on_disk() ? std::max(usual_line, so_far) : 1;
}

}  // namespace

Error put_raw(FileWindow& window, std::string_view bytes, bool buffered) {
  open_record(window);
  Error error = for__write_bytes(window, bytes);
  if (!failed(error)) error = close_record(window, buffered);
  if (failed(error)) abandon_record(window);
  return error;
}

void abandon_output(for_lub& unit) {
  FileWindow& window = unit.window;
  if (!abandon_record(window) || unit.connection.access != Access::sequential) return;
  if (window.on_disk() && !window.shared_pointer) window.truncate_after_write = true;
}

Error find_line(for_lub& unit, std::string_view& line, std::int64_t& trailer) {
  FileWindow& window = unit.window;
  if (Error e = flush(window); failed(e)) return e;

  // The last byte alone is searched for, so the record type must have a terminator. For "ab\r\n"
  // the search stops at 3, and dropping the CR below leaves a line of 2 and a trailer of 2.
  const char line_end = terminator(unit.connection.record_type).back();
  std::size_t size = ahead(window).find(line_end);
  trailer = 1;
  while (size == std::string_view::npos) {
    const std::size_t searched = ahead(window).size();
    const Error error = read_more(window, line_request(window, searched));
    if (error == Error::end_of_file && searched != 0 && unit.connection.formatted()) {
      window.os_error = platform::SystemError::none;
      size = searched;
      trailer = 0;
    } else if (failed(error)) {
      return error;
    } else {
      size = ahead(window).find(line_end, searched);
    }
  }

  line = ahead(window).substr(0, size);
  if (line_end == '\n' && line.ends_with('\r')) {
    line.remove_suffix(1);
    ++trailer;
  }
  return Error::none;
}

Error seek_record(for_lub& unit, std::int64_t n, Error error) {
  std::int64_t end;
  // Record 3 of length 100 ends at 300 and so begins at 200. Checking the end for overflow covers
  // the start as well.
  if (n < 1 || __builtin_mul_overflow(n, unit.connection.recl, &end)) return Error::record_number;
  locate(unit.window);
  if (Error e = seek_to(unit.window, end - unit.connection.recl, error); failed(e)) return e;
  unit.progress.record_number = n;
  return Error::none;
}

Error probe_direct_record(for_lub& unit, std::size_t count) {
  FileWindow& window = unit.window;
  if (Error e = flush(window); failed(e)) return e;
  // Without buffering, each READ sees what other programs have written since the last.
  if (!unit.connection.buffered) forget_input(window);

  while (ahead(window).size() < count) {
    const std::size_t missing = count - ahead(window).size();
    const Error error =
        read_more(window, unit.connection.buffered ? std::max(missing, window.batch) : missing);
    // A last record that is shorter than `count` is still a record; only one without a single byte
    // is reported as missing below.
    if (error == Error::end_of_file) break;
    if (failed(error)) return error;
  }
  const std::string_view record = ahead(window);
  if (record.empty()) return Error::no_such_record;
  return has_status_byte(unit) && (record[0] == '\0' || record[0] == status_deleted) ? Error::no_such_record
                                                                                     : Error::none;
}

}  // namespace qarnel
