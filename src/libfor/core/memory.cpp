#include "libfor/core/memory.h"

#include "platform/heap.h"

using namespace qarnel;

int32_t for__get_vm(size_t size, int32_t /*flags*/, void** block) {
  *block = size == 0 ? nullptr : platform::allocate(size);
  return *block || size == 0 ? 0 : number(Error::no_memory);
}

int32_t for__realloc_vm(int64_t new_size, void** block, int64_t /*old_size*/) {
  // Resizing to nothing would free the block, and could not be told from a failure.
  void* resized = new_size < 0 ? nullptr : platform::reallocate(*block, std::max<size_t>(new_size, 1));
  if (!resized) return number(Error::no_memory);
  *block = resized;
  return 0;
}

int32_t for__free_vm(void* block) {
  platform::release(block);
  return 0;
}
