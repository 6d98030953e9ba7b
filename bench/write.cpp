// Formatted and list-directed WRITE: whole statements, with formats given as text.
#include <cstdlib>
#include <string>
#include <vector>

#include "bench.h"
#include "support/unit.h"

namespace qarnel::bench {
namespace {

using testing::Items;
using testing::Unit;

void check(int status) {
  if (status != 0) std::abort();
}

// One statement for each value. Without a format it is list-directed.
template <class T>
double time_internal(std::string_view format, std::size_t length, const std::vector<T>& values) {
  std::string file(length, ' ');
  // The items refer to this variable, so storing the next sample in it is enough to change what is
  // written.
  T value{};
  const Items items = Items().text(file).variable(value);
  const for_fmt_text text = testing::format_text(format);
  for_io_state state{};
  return time_each(values.size(), [&](std::size_t i) {
    value = values[i];
    check(format.empty()
              ? for_write_int_lis(&state, 0, items.codes(), items.args())
              : for_write_int_fmt(&state, FOR_FLAG_TEXT_FORMAT, items.codes(), items.args(), &text));
  });
}

// `write` puts `count` values in a new buffered file.
template <class Write>
double time_file(std::size_t count, Write write) {
  Unit unit(10);
  return best_time(
      count,
      [&] {
        // The close belongs to the timing, so that writing out what is still buffered counts; the
        // opening does not.
        write(unit);
        check(unit.close());
      },
      [&] { check(unit.open("FILE=output STATUS=REPLACE BUFFERED=YES")); });
}

double time_array(std::string_view format, std::size_t copies) {
  // A copy is 4096 values of 24 characters with ES24.16: 25 copies make about 2.5 MB, 400 make
  // about 39 MB.
  std::vector<double> values;
  while (copies-- != 0) values.insert(values.end(), sample_doubles().begin(), sample_doubles().end());
  const Items items = Items().array(values);
  return time_file(values.size(), [&](Unit& unit) {
    check(format.empty() ? unit.write_list(items) : unit.write(format, items));
  });
}

// As an implied DO loop or a loop of statements would do it.
double time_one_by_one(bool one_statement) {
  constexpr std::size_t count = 100'000;
  double value = 0;
  // A list with more is one that later calls continue: none opens the statement without a value,
  // item carries a value with others to come, and last carries one and ends the statement. Copying
  // last before calling more leaves last itself unmarked.
  const Items last = Items().variable(value), item = Items(last).more(), none = Items().more();
  const for_fmt_text text = testing::format_text("(5ES24.16)");
  return time_file(count, [&](Unit& unit) {
    const auto begin = [&](const Items& items) {
      check(for_write_seq_fmt(&unit.state, unit.number, FOR_FLAG_TEXT_FORMAT, items.codes(), items.args(),
                              &text));
    };
    // The statement begins here without values, and the loop hands them over one call at a time.
    if (one_statement) begin(none);
    for (std::size_t i = 1; i <= count; ++i) {
      value = sample_doubles()[i % 1024];
      // The final value needs the list without more, or the statement would stay open.
      const Items& items = i < count ? item : last;
      // Separate statements put one value in a record in spite of the format's 5; the single
      // statement fills records of five.
      one_statement ? check(for_write_seq_fmt_xmit(&unit.state, items.codes(), items.args())) : begin(last);
    }
  });
}

const Suite suite("write", [] {
  const Yardstick t = to_chars_time();
  std::vector<std::int32_t> integers;
  // At most 999,900,000 in magnitude, which fits 32 bits and, with its sign, the 10 characters of
  // I10.
  for (double value : sample_doubles()) integers.push_back(static_cast<std::int32_t>(value * 9999));
  report("internal (I10)", time_internal("(I10)", 10, integers), t, 2.5);
  report("internal (I0)", time_internal("(I0)", 10, integers), t);
  report("internal (ES24.16)", time_internal("(ES24.16)", 24, sample_doubles()), t, 4);
  report("internal (F0.3)", time_internal("(F0.3)", 24, sample_doubles()), t);
  report("internal list-directed REAL(8)", time_internal("", 32, sample_doubles()), t);
  report("file, array with (5ES24.16)", time_array("(5ES24.16)", 25), t, 2);
  report("file, list-directed array", time_array("", 25), t, 2);
  report("file, an item call a value", time_one_by_one(true), t);
  report("file, a statement a value", time_one_by_one(false), t);
  report("one record of 2 MB", time_array("(*(ES24.16))", 25), t);
  report("one record of 40 MB", time_array("(*(ES24.16))", 400), t);
});

}  // namespace
}  // namespace qarnel::bench
