/*
 * Takes aligned blocks and pages from posix_memalign, so one free serves both. Shared views do not
 * exist here: creating one fails, and no address is taken for part of one.
 */
#include "platform/storage.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/posix/faults.h"

namespace qarnel::platform {

void* allocate_aligned(std::size_t size, std::size_t alignment) {
  void* block = nullptr;
  if (allocation_fault.strikes() || size > largest_allocation) return nullptr;
  // The alignment must be a power of two and a multiple of a pointer's size, or the result is
  // null.
  return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

void* allocate_pages(std::size_t size) { return allocate_aligned(size, getpagesize()); }
void release_storage(void* block) { std::free(block); }

SharedView create_shared(const char*, std::size_t) { return {}; }
bool release_shared(SharedView) { return false; }
bool may_be_shared(const void*, std::size_t) { return false; }

std::uint32_t current_process_id() { return getpid(); }

}  // namespace qarnel::platform
