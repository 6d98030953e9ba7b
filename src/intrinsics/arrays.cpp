/*
 * Hands a strided array to code that wants its elements back to back. for_array_copy_in returns
 * the array's own base when it is contiguous and a packed temporary otherwise; for_array_copy_out
 * stores the temporary back and releases it. The address alone tells the two cases apart, so it
 * must come back unchanged.
 */
#include "qarnel/arrays.h"

#include "intrinsics/array_walk.h"
#include "libfor/core/report.h"
#include "qarnel/memory.h"

using namespace qarnel;

namespace {

bool is_contiguous(const for_array_descriptor& array) {
  if (array.flags & FOR_ARRAY_CONTIGUOUS) return true;
  // A scalar has no dimension words to read.
  if (array.rank < 1) return true;
  const for_array_dimension* dimension = array.dimensions;
  if (dimension->stride != array.element_length) return false;
  // Each stride must equal the bytes that the dimension before it spans.
  for (int64_t d = 1; d < array.rank; ++d, ++dimension) {
    if (dimension[1].stride != wrapping_product(dimension->extent, dimension->stride)) return false;
  }
  return true;
}

void check_rank(const for_array_descriptor& array) {
  constexpr int reported_line = 215;
  if (array.rank < 1 || array.rank > FOR_MAX_RANK)
    report_inconsistency("for_array_descriptor", reported_line);
}

}  // namespace

int64_t for_contig_array(const for_array_descriptor* array) { return is_contiguous(*array); }

void* for_array_copy_in(const for_array_descriptor* array) {
  if (is_contiguous(*array)) return array->base;
  // Walk has room for FOR_MAX_RANK rows, so the rank is checked before one is built.
  check_rank(*array);
  void* temporary = allocate_packed(*array);
  if (temporary) {
    Walk(*array).gather(temporary);
  } else {
    report(Error::no_array_temporary);
  }
  return temporary;
}

void for_array_copy_out(void* elements, const for_array_descriptor* array) {
  if (elements == array->base) return;
  check_rank(*array);
  Walk(*array).scatter(elements);
  for__free_vm(elements);
}
