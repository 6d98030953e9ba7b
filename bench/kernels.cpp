// The small routines that programs call in their inner loops.
#include <random>
#include <string>

#include "bench.h"
#include "qarnel/characters.h"
#include "qarnel/random.h"

namespace qarnel::bench {
namespace {

constexpr std::size_t calls = 100'000;

// Repeats one call with the same operands. keep also tells the compiler that memory may have
// changed, so it cannot reuse the first result for the rest.
template <class Call>
double time_call(Call call) {
  return time_each(calls, [&](std::size_t) { keep(call()); });
}

void measure_characters() {
  const std::string word = "pressure";
  std::string line = "temperature and density at the inlet, then the pressure";
  // The text has 55 characters, so 77 blanks follow it for LEN_TRIM to pass over, and the word to
  // find starts at offset 47.
  line.resize(132, ' ');
  // A separate copy, so the comparison has two buffers and must go through to the end to find them
  // equal.
  const std::string same = line;
  const auto length = static_cast<int32_t>(line.size());

  report("LEN_TRIM of a line", time_call([&] { return for_len_trim(line.data(), length); }),
         {"std::string", time_call([&] { return line.find_last_not_of(' '); })});
  report("compare equal lines",
         time_call([&] { return for_cpstr_eq(line.data(), length, same.data(), length); }),
         {"std::string", time_call([&] { return line == same; })});
  report("INDEX of a word",
         time_call([&] { return for_index(line.data(), length, word.data(), word.size()); }),
         {"std::string", time_call([&] { return line.find(word); })});
}

void measure_random_numbers() {
  std::minstd_rand engine;
  // Both rows share this yardstick, so the second sets a call for four numbers against a single
  // engine step.
  const Yardstick one_step{"minstd_rand", time_call([&] { return engine(); })};
  report("RANDOM_NUMBER, one REAL(8)", time_call(for_random_number), one_step);
  report("RANDOM_NUMBER, four REAL(4)", time_call(for_simd_random_number_single), one_step);
}

const Suite suite("kernels", [] {
  measure_characters();
  measure_random_numbers();
});

}  // namespace
}  // namespace qarnel::bench
