// Single conversions, called through the DLL.
#include "qarnel/cvt.h"

#include <cmath>

#include "bench.h"

namespace qarnel::bench {
namespace {

// The argument after the width is 0 for the F form and 1 for the others, in keeping with the 1P in
// one of the labels. The field has room for the widest conversion below, 25 characters.
double time_writing(const std::vector<double>& values, std::uint32_t form, int width, int digits,
                    int exponent_digits = 0) {
  char field[64];
  return time_each(values.size(), [&](std::size_t i) {
    cvt_ieee_t_to_text_ex(&values[i], width, form == cvt_form_f ? 0 : 1, digits, 0, exponent_digits,
                          form | cvt_extended, field, 0);
  });
}

double time_reading(const std::vector<std::string>& texts) {
  double value = 0;
  return time_each(texts.size(), [&](std::size_t i) {
    cvt_text_to_ieee_t_ex(texts[i].data(), static_cast<int>(texts[i].size()), 0, 0,
                          cvt_extended | cvt_skip_blanks, &value, 0);
  });
}

void time_reals() {
  const std::vector<double>& values = sample_doubles();
  std::vector<std::string> quarters;
  // Rounds to a multiple of 0.25, which binary holds exactly: 3.3 gives 13.2, 13 and then 3.25,
  // written as 3.250000.
  for (double value : values) quarters.push_back(std::to_string(std::round(4 * value) / 4));
  const Yardstick t = to_chars_time(), f = from_chars_time();
  report("double to ES24.16", time_writing(values, cvt_form_es, 24, 16), t, 1.5);
  report("double to F12.4", time_writing(values, cvt_form_f, 12, 4), t, 1);
  report("double to 1PG25.15E3", time_writing(values, cvt_exact_exponent, 25, 15, 3), t);
  report("17 digits to double", time_reading(sample_texts()), f, 3);
  report("round number to double", time_reading(quarters), f);
}

void time_integers() {
  std::vector<std::int32_t> values;
  // Samples stay within 1E5 in magnitude, so the product stays within 999,900,000. That fits 32
  // bits, and with a minus sign it fills 10 characters at most.
  for (double value : sample_doubles()) values.push_back(static_cast<std::int32_t>(value * 9999));
  std::string fields(10 * values.size(), ' ');
  std::int32_t value = 0;
  // Writing comes first, because the reading below takes its input from these fields. Field i
  // starts at 10 * i, so field 3 is characters 30 to 39.
  const double writing = time_each(
      values.size(), [&](std::size_t i) { cvt_integer_to_text(values[i], 10, 1, 0, &fields[10 * i]); });
  const double reading = time_each(values.size(), [&](std::size_t i) {
    cvt_text_to_integer(&fields[10 * i], 10, cvt_skip_blanks, &value);
  });
  report("integer to I10", writing, to_chars_time(), 0.25);
  report("I10 to integer", reading, from_chars_time());
}

const Suite suite("cvt", [] {
  time_reals();
  time_integers();
});

}  // namespace
}  // namespace qarnel::bench
