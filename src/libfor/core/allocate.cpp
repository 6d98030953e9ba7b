// ALLOCATE and DEALLOCATE.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "libfor/core/report.h"
#include "platform/heap.h"
#include "platform/storage.h"

namespace qarnel {
namespace {

constexpr std::uintptr_t empty_block = 256;
constexpr std::size_t smallest_big_block = std::size_t{16} << 20;

// Stands before a shared block, and holds all that makes up the name of its mapping.
struct for_shm_header {
  std::uint32_t magic;
  std::uint32_t handle;
  std::uint32_t random;
  std::uint32_t process;
};

constexpr std::uint32_t shm_magic = 0x01160913;

// Falls back on the heap.
void* for__shm_allocate(std::size_t size) {
  if (size > SIZE_MAX - sizeof(for_shm_header)) return nullptr;
  const auto random = static_cast<std::uint32_t>(std::rand());
  const std::uint32_t process = platform::current_process_id();
  // A GUID, which shows the two words with their lowest bytes first.
  const std::uint32_t random_bytes = __builtin_bswap32(random);
  char name[40];
  std::snprintf(name, sizeof name, "{%08X-0000-0000-%04X-%04X%08X}", shm_magic, random_bytes >> 16,
                random_bytes & 0xFFFF, __builtin_bswap32(process));

  const platform::SharedView view = platform::create_shared(name, sizeof(for_shm_header) + size);
  if (!view.address) return platform::allocate(size);
  return new (view.address) for_shm_header{shm_magic, view.handle, random, process} + 1;
}

void for__shm_free(void* block) {
  if (!block) return;
  auto* header = static_cast<for_shm_header*>(block) - 1;
  const bool released = platform::may_be_shared(header, sizeof *header) && header->magic == shm_magic &&
                        platform::release_shared({header, header->handle});
  if (!released) platform::release(block);
}

void* new_block(std::size_t size, std::uint32_t flags) {
  if (size == 0) return reinterpret_cast<void*>(empty_block);
  if (flags & FOR_ALLOC_SHARED) return for__shm_allocate(size);
  if (size >= smallest_big_block) return platform::allocate_pages(size);
  const std::size_t alignment = std::size_t{1} << (flags >> FOR_ALLOC_ALIGNMENT_SHIFT & 0xF);
  return platform::allocate_aligned(size, alignment < 8 ? 16 : alignment);
}

std::int32_t fail(Error error, std::uint32_t flags) {
  if (!(flags & FOR_ALLOC_STAT)) report(error);
  return number(error);
}

// True on overflow. The product of no factors is 0.
template <class Integer>
bool multiply(Integer& result, std::int64_t count, std::va_list factors) {
  Integer product = count > 0;
  for (std::int64_t i = 0; i < count; ++i)
    if (__builtin_mul_overflow(product, va_arg(factors, Integer), &product)) return true;
  result = product;
  return false;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_allocate(size_t size, void** block, uint32_t flags) {
  if (flags & FOR_ALLOC_SIZE_OVERFLOWED) return fail(Error::size_overflow, flags);
  *block = new_block(size, flags);
  return *block ? 0 : fail(Error::no_memory, flags);
}

int32_t for_alloc_allocatable(size_t size, void** block, uint32_t flags) {
  return *block ? fail(Error::already_allocated, flags) : for_allocate(size, block, flags);
}

int32_t for_deallocate(void* block, uint32_t flags) {
  if (flags & FOR_ALLOC_CANNOT_FREE) return fail(Error::cannot_deallocate, flags);
  if (reinterpret_cast<uintptr_t>(block) == empty_block) return 0;
  if (flags & FOR_ALLOC_SHARED)
    for__shm_free(block);
  else
    platform::release_storage(block);
  return 0;
}

int32_t for_dealloc_allocatable(void* block, uint32_t flags) {
  if (!block && !(flags & FOR_ALLOC_CANNOT_FREE)) return fail(Error::not_allocated, flags);
  return for_deallocate(block, flags);
}

int32_t for_check_mult_overflow(uint32_t* product, int32_t count, ...) {
  std::va_list factors;
  va_start(factors, count);
  const bool overflow = multiply(*product, count, factors);
  va_end(factors);
  return overflow;
}

int32_t for_check_mult_overflow64(uint64_t* product, uint32_t count, ...) {
  std::va_list factors;
  va_start(factors, count);
  const bool overflow = multiply(*product, count, factors);
  va_end(factors);
  return overflow;
}

int32_t _FTN_ALLOC(void** block, int64_t* size) {
  const int32_t status = for__get_vm(*size, 0, block);
  if (status != 0) *size = 0;
  return status;
}

int32_t for_alloc_copy() { return 0; }
int32_t for_deallocate_all() { return 0; }
int32_t for_lt_eq() { return 0; }
int32_t for_lt_ne() { return 0; }
