/*
 * Sends both kinds of request to realloc, behind a fault counter and a size limit that refuse
 * without touching the old block.
 */
#include "platform/heap.h"

#include <cstdlib>

#include "platform/posix/faults.h"

namespace qarnel::platform {

void* allocate(std::size_t size) { return reallocate(nullptr, size); }

void* reallocate(void* block, std::size_t size) {
  return allocation_fault.strikes() || size > largest_allocation ? nullptr : std::realloc(block, size);
}

void release(void* block) { std::free(block); }

}  // namespace qarnel::platform
