#include "platform/heap.h"

#include <cstdlib>

#include "platform/posix/faults.h"

namespace qarnel::platform {

void* allocate(std::size_t size) { return reallocate(nullptr, size); }

void* reallocate(void* block, std::size_t size) {
  // The sanitizers end the process on a request that a real heap would only refuse.
  constexpr std::size_t most = std::size_t{1} << 30;
  return allocation_fault.strikes() || size > most ? nullptr : std::realloc(block, size);
}

void release(void* block) { std::free(block); }

}  // namespace qarnel::platform
