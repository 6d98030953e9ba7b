// REAL(16) through internal WRITE and READ: values far out in the exponent range against 1.5, which
// scales by nothing.
#include <cstdlib>
#include <string>

#include "bench.h"
#include "qarnel/real16.h"
#include "support/unit.h"

namespace qarnel::bench {
namespace {

using testing::Items;

constexpr std::size_t repeats = 1000;
constexpr std::size_t written_width = 50, read_width = 60;

void check(int status) {
  if (status != 0) std::abort();
}

// One statement with `format`, between `file` and `value`.
class Statement {
 public:
  Statement(bool reading, std::string_view format, std::string& file, for_real16& value)
      : entry_(reading ? for_read_int_fmt : for_write_int_fmt),
        items_(Items().text(file).variable(value, FOR_TYPE_REAL16)),
        format_(testing::format_text(format)) {}

  void run() { check(entry_(&state_, FOR_FLAG_TEXT_FORMAT, items_.codes(), items_.args(), &format_)); }

  double time() {
    return time_each(repeats, [&](std::size_t) { run(); });
  }

 private:
  decltype(&for_read_int_fmt) entry_;
  Items items_;
  for_fmt_text format_;
  for_io_state state_{};
};

struct Times {
  double writing, reading;
};

// The value is read from `text`; then the field that ES50.34 makes of it is read back with E60.0.
Times time_value(std::string_view text) {
  std::string written(written_width, ' '), field(read_width, ' ');
  field.replace(read_width - text.size(), text.size(), text);
  for_real16 value{};
  Statement reading(true, "(E60.0)", field, value), writing(false, "(ES50.34)", written, value);
  reading.run();
  writing.run();
  field.replace(read_width - written_width, written_width, written);
  return {writing.time(), reading.time()};
}

const Suite suite("real16", [] {
  const Times one = time_value("1.5");
  const Yardstick written{"1.5", one.writing}, read{"1.5", one.reading};
  report("REAL(16) 1.5 to ES50.34", one.writing, to_chars_time());
  report("E60.0 to REAL(16) 1.5", one.reading, from_chars_time());
  const struct {
    const char* name;
    const char* text;
  } far_values[] = {{"near 1E4000", "1.234567890123456789012345678901234567E4000"},
                    {"near 1E-4900", "9.876543210987654321098765432109876543E-4901"}};
  for (const auto& [name, text] : far_values) {
    const Times far = time_value(text);
    report(std::string("REAL(16) ") + name + " to ES50.34", far.writing, written, 10);
    report(std::string("E60.0 to REAL(16) ") + name, far.reading, read, 10);
  }
});

}  // namespace
}  // namespace qarnel::bench
