#include "platform/storage.h"

#include <malloc.h>
#include <windows.h>

namespace qarnel::platform {

void* allocate_aligned(std::size_t size, std::size_t alignment) {
  // The C library adds its padding to the size unchecked.
  return size > PTRDIFF_MAX ? nullptr : _aligned_malloc(size, alignment);
}

void* allocate_pages(std::size_t size) { return VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE); }

void release_storage(void* block) {
  // The system keeps the books: it releases a region only by its first address, where no heap block can
  // begin, since each has a header.
  constexpr std::uintptr_t region_alignment = 0x10000;
  const bool may_be_region = block && reinterpret_cast<std::uintptr_t>(block) % region_alignment == 0;
  if (!may_be_region || !VirtualFree(block, 0, MEM_RELEASE)) _aligned_free(block);
}

SharedView create_shared(const char* name, std::size_t size) {
  SetLastError(0);
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, size >> 32, size, name);
  if (!mapping) return {};
  const bool taken = GetLastError() == ERROR_ALREADY_EXISTS;
  void* address = taken ? nullptr : MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size);
  if (address) return {address, HandleToULong(mapping)};
  CloseHandle(mapping);
  return {};
}

bool release_shared(SharedView view) {
  HANDLE mapping = ULongToHandle(view.handle);
  DWORD flags;
  if (!GetHandleInformation(mapping, &flags) || !UnmapViewOfFile(view.address)) return false;
  CloseHandle(mapping);
  return true;
}

bool may_be_shared(const void* address, std::size_t size) { return !IsBadReadPtr(address, size); }

std::uint32_t current_process_id() { return GetCurrentProcessId(); }

}  // namespace qarnel::platform
