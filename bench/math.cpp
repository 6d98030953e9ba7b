// The math entry points beside the C library's functions.
#include <cmath>

#include "bench.h"
#include "qarnel/math.h"

namespace qarnel::bench {
namespace {

// Entry points take their operands by address, the C library by value.
template <class Ours, class Theirs>
void compare(const std::string& name, double (*prepare)(double), Ours ours, Theirs theirs,
             double target = 0) {
  // The operands are prepared before the timing starts, so that prepare adds to neither side.
  std::vector<double> values;
  for (const double x : sample_doubles()) values.push_back(prepare(x));
  const double our_time = time_each(values.size(), [&](std::size_t i) { keep(ours(&values[i])); });
  const double their_time = time_each(values.size(), [&](std::size_t i) { keep(theirs(values[i])); });
  report(name, our_time, {"C " + name, their_time}, target);
}

double any(double x) { return x; }
// A negative operand would make log, and pow with the exponent 1.7, return a NaN.
double positive(double x) { return std::abs(x); }
// fmod keeps the sign and leaves a magnitude below 20, so 12345.5 becomes 5.5. Unreduced, exp
// would overflow for samples above about 709.8.
double small(double x) { return std::fmod(x, 20); }

const Suite suite("math", [] {
  // Static, so the lambda for pow can use it without a capture and pass its address.
  static constexpr double exponent = 1.7;
  compare(
      "sin", any, for_d_sin_a, [](double x) { return std::sin(x); }, 2);
  compare(
      "cos", any, for_d_cos_a, [](double x) { return std::cos(x); }, 2);
  compare("tan", any, for_d_tan_a, [](double x) { return std::tan(x); });
  compare("exp", small, for_d_exp_a, [](double x) { return std::exp(x); });
  compare("tanh", small, for_d_tanh_a, [](double x) { return std::tanh(x); });
  compare("log", positive, for_d_log_a, [](double x) { return std::log(x); });
  compare(
      "pow", positive, [](const double* x) { return for_d_pow_a(x, &exponent); },
      [](double x) { return std::pow(x, exponent); }, 2);
});

}  // namespace
}  // namespace qarnel::bench
