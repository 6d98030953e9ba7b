#include "platform/heap.h"

#include <cstdlib>

namespace qarnel::platform {

void* allocate(std::size_t size) { return std::malloc(size); }
void* reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void release(void* block) { std::free(block); }

}  // namespace qarnel::platform
