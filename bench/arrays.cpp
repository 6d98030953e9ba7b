// Copy-in and copy-out against memcpy through a fresh block, which is the least that they could cost.
#include "qarnel/arrays.h"

#include <cstdlib>
#include <cstring>

#include "bench.h"

namespace qarnel::bench {
namespace {

// Columns of `run` bytes with a gap after each. A larger array would only measure the heap's page faults.
void measure(const char* work, int64_t element_length, int64_t run, int64_t gap, double target) {
  constexpr std::size_t repeats = 1000;
  const int64_t columns = 16 * 1024 / run;
  const std::size_t size = columns * run;
  std::vector<char> storage(columns * (run + gap), 'x');
  const for_array_descriptor section{
      .base = storage.data(),
      .element_length = element_length,
      .offset = 0,
      .flags = 0,
      .rank = 2,
      .size = 0,
      .dimensions = {{run / element_length, element_length, 1}, {columns, run + gap, 1}}};

  const double copying =
      time_each(repeats, [&](std::size_t) { for_array_copy_out(for_array_copy_in(&section), &section); });
  const double plain = time_each(repeats, [&](std::size_t) {
    void* block = std::malloc(size);
    keep(std::memcpy(block, storage.data(), size));
    keep(std::memcpy(storage.data(), block, size));
    std::free(block);
  });
  report(work, copying, {"memcpy", plain}, target);
}

const Suite suite("arrays", [] {
  measure("16 KiB in and out: columns of 1000 REAL(8)", 8, 8000, 192, 1.5);
  measure("16 KiB in and out: columns of 3 REAL(8)", 8, 24, 8, 0);
  measure("16 KiB in and out: every second REAL(8)", 8, 8, 8, 0);
  measure("16 KiB in and out: every second REAL(4)", 4, 4, 4, 0);
});

}  // namespace
}  // namespace qarnel::bench
