// Storage for the program's own objects.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qarnel::platform {

// Both are null when memory is exhausted. Pages go back to the system as soon as they are released.
void* allocate_aligned(std::size_t size, std::size_t alignment);
void* allocate_pages(std::size_t size);

// Takes either kind of block, or null.
void release_storage(void* block);

// Memory that other processes can map by its name.
struct SharedView {
  void* address = nullptr;
  std::uint32_t handle = 0;
};

// The address is null on failure, and when the name is taken.
SharedView create_shared(const char* name, std::size_t size);

// False, and nothing is released, when this is no such view.
bool release_shared(SharedView view);

// False when the bytes cannot be part of a view, and so must not be looked at.
bool may_be_shared(const void* address, std::size_t size);

std::uint32_t current_process_id();

}  // namespace qarnel::platform
