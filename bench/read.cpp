// Formatted and list-directed READ: whole statements, with formats given as text.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench.h"
#include "support/unit.h"

namespace qarnel::bench {
namespace {

using testing::Items;
using testing::Unit;

// The longest sample text has 23 characters, as in -1.2345678901234567e+04, so the subtraction in
// sample_field does not wrap.
constexpr std::size_t field_width = 24;

// Aborts, so that a failed statement is not timed as a fast one.
void check(int status) {
  if (status != 0) std::abort();
}

std::string sample_field(std::size_t index) {
  const std::string& text = sample_texts()[index % sample_texts().size()];
  return std::string(field_width - text.size(), ' ') + text;
}

// One statement for each value. Without a format it is list-directed.
double time_internal(std::string_view format) {
  // All fields are joined beforehand, so a timed step adds just a copy of 24 characters to the
  // statement.
  std::string files;
  for (std::size_t i = 0; i < sample_texts().size(); ++i) files += sample_field(i);
  char file[field_width];
  double value = 0;
  // The items refer to file and value, which must outlive them; the loop changes the contents of
  // file and uses the same items again.
  const Items items = Items().text({file, field_width}).variable(value);
  const for_fmt_text text = testing::format_text(format);
  for_io_state state{};
  return time_each(sample_texts().size(), [&](std::size_t i) {
    files.copy(file, field_width, i * field_width);
    check(format.empty()
              ? for_read_int_lis(&state, 0, items.codes(), items.args())
              : for_read_int_fmt(&state, FOR_FLAG_TEXT_FORMAT, items.codes(), items.args(), &text));
  });
}

// `read` takes all of a buffered file of `count` values.
template <class Read>
double time_file(std::size_t count, std::size_t per_record, Read read) {
  {
    // Binary mode keeps the line ends as written. The block closes the stream before the unit
    // opens the file.
    std::ofstream file("input", std::ios::binary);
    // Counting from 1 puts the line end after every fifth value when per_record is 5. count has to
    // be a multiple of per_record, or the last record has no line end.
    for (std::size_t i = 1; i <= count; ++i) file << sample_field(i) << (i % per_record == 0 ? "\r\n" : "");
  }
  Unit unit(10);
  return best_time(
      count,
      [&] {
        // The close is timed with the reading, the opening is not.
        read(unit);
        check(unit.close());
      },
      [&] { check(unit.open("FILE=input STATUS=OLD BUFFERED=YES")); });
}

double time_array(std::string_view format, std::size_t count, std::size_t per_record) {
  std::vector<double> values(count);
  const Items items = Items().array(values);
  return time_file(count, per_record, [&](Unit& unit) {
    check(format.empty() ? unit.read_list(items) : unit.read(format, items));
  });
}

double time_statements(std::size_t count) {
  double value = 0;
  const Items items = Items().variable(value);
  // One value to a record, since each list-directed READ begins a new record.
  return time_file(count, 1, [&](Unit& unit) {
    for (std::size_t i = 0; i < count; ++i)
      check(for_read_seq_lis(&unit.state, unit.number, 0, items.codes(), items.args()));
  });
}

// For each character of one long record.
double time_characters(std::size_t count) {
  char character = 0;
  const Items items = Items().text("NO").text({&character, 1});
  const for_fmt_text text = testing::format_text("(A)");
  const auto read = [&](Unit& unit) {
    for (std::size_t i = 0; i < count * field_width; ++i) {
      check(for_read_seq_fmt(&unit.state, unit.number, FOR_FLAG_TEXT_FORMAT | FOR_FLAG_ADVANCE, items.codes(),
                             items.args(), &text));
    }
  };
  // time_file divides by the number of values, and a value has 24 characters: 1000 values take
  // 24,000 statements.
  return time_file(count, count, read) / field_width;
}

const Suite suite("read", [] {
  // At 24 characters a value, these come to 2.4 and 40.8 MB when they are put in one record.
  constexpr std::size_t usual = 100'000, many = 1'700'000;
  const Yardstick f = from_chars_time();
  report("internal list-directed REAL(8)", time_internal(""), f, 10);
  report("internal (ES24.16)", time_internal("(ES24.16)"), f);
  report("file, array with (5ES24.16)", time_array("(5ES24.16)", usual, 5), f, 6);
  report("file, list-directed array", time_array("", usual, 5), f, 6);
  report("file, a statement a value", time_statements(usual), f);
  report("one record of 2 MB", time_array("(*(ES24.16))", usual, usual), f);
  report("one record of 40 MB", time_array("(*(ES24.16))", many, many), f);
  report("the same, list-directed", time_array("", many, many), f);
  report("24 KB record, a character a statement", time_characters(1000), f);
  report("2 MB record, a character a statement", time_characters(usual), f);
});

}  // namespace
}  // namespace qarnel::bench
