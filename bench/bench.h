// The benchmark's frame. Each file adds a suite, which times some work and reports it beside a yardstick
// from the same run, so that the ratios mean the same on any machine:
//
//   const Suite suite("clocks", [] {
//     report("read the clock", time_each(1000, [](std::size_t) { keep(MCLOCK()); }), to_chars_time(), 2);
//   });
//
// Suites run in an empty working folder, which is removed afterwards.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qarnel::bench {

struct Suite {
  Suite(const char* name, void (*run)());
};

struct Yardstick {
  std::string name;
  double nanoseconds;
};

// Adds a row to the table. The target is the largest ratio that meets it; 0 is none.
void report(const std::string& work, double nanoseconds, const Yardstick& yardstick, double target = 0);

// The nanoseconds that each of the `count` operations of `run` takes, in the best of several runs.
// `prepare` comes before every run, and is not timed.
double best_time(std::size_t count, const std::function<void()>& run,
                 const std::function<void()>& prepare = {});

// The same for a loop over operation(0) to operation(count - 1).
template <class Operation>
double time_each(std::size_t count, Operation operation) {
  return best_time(count, [&] {
    for (std::size_t i = 0; i < count; ++i) operation(i);
  });
}

// Stops the compiler from dropping the work that made `value`.
template <class T>
void keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

// The same few thousand doubles in every run: both signs, full precision, magnitudes from 1E-5 to 1E5.
const std::vector<double>& sample_doubles();

// Those doubles in scientific form with 16 decimals.
const std::vector<std::string>& sample_texts();

// T is std::to_chars of a sample double to its sample text, and F is std::from_chars of that text.
Yardstick to_chars_time();
Yardstick from_chars_time();

}  // namespace qarnel::bench
