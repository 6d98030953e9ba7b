// The heap under for__get_vm. The host build can make it fail.
#pragma once

#include <cstddef>

namespace qarnel::platform {

// Null when memory is exhausted; a failed reallocate leaves the block as it was.
void* allocate(std::size_t size);
void* reallocate(void* block, std::size_t size);
void release(void* block);

}  // namespace qarnel::platform
