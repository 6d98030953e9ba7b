/* The library's own heap, and the storage behind ALLOCATE and dynamic COMMON. */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* These return 0, or 41 when memory is exhausted, and never report. */
int32_t for__get_vm(size_t size, int32_t flags, void** block);
int32_t for__realloc_vm(int64_t new_size, void** block, int64_t old_size);
int32_t for__free_vm(void* block);

/* The flags of ALLOCATE and DEALLOCATE. */
enum {
  FOR_ALLOC_STAT = 0x1, /* return an error instead of reporting it */
  FOR_ALLOC_CANNOT_FREE = 0x4,
  FOR_ALLOC_SIZE_OVERFLOWED = 0x10,
  FOR_ALLOC_SHARED = 0x40,       /* the block lies in a named mapping */
  FOR_ALLOC_ALIGNMENT_SHIFT = 16 /* four bits from here: the logarithm of the alignment */
};

/* A block of size 0 gets the address 256. The second form insists on a null *block. */
int32_t for_allocate(size_t size, void** block, uint32_t flags);
int32_t for_alloc_allocatable(size_t size, void** block, uint32_t flags);

/* The second form insists on a block that is not null. */
int32_t for_deallocate(void* block, uint32_t flags);
int32_t for_dealloc_allocatable(void* block, uint32_t flags);

/* Multiplies `count` factors of the product's type. Returns 1, and stores nothing, on overflow. */
int32_t for_check_mult_overflow(uint32_t* product, int32_t count, ...);
int32_t for_check_mult_overflow64(uint64_t* product, uint32_t count, ...);

/* for__get_vm, with *size set to 0 on failure. */
int32_t _FTN_ALLOC(void** block, int64_t* size);

/* These do nothing and return 0. */
int32_t for_alloc_copy(void);
int32_t for_deallocate_all(void);
int32_t for_lt_eq(void);
int32_t for_lt_ne(void);

typedef struct for_common_block {
  const char* name;
  void** address;
  int64_t size;
} for_common_block;

enum { FOR_COMMON_FILL = 1 }; /* new blocks are filled with the byte 0x81 */

/* `count` records of for_common_block follow it. */
typedef struct for_common_list {
  int64_t count;
  const char* procedure;
  int64_t flags;
} for_common_list;

static_assert(sizeof(for_common_block) == 24 && sizeof(for_common_list) == 24, "binary interface");

/* Gives each block its address. The first procedure to name a block fixes its size; error 585 ends the
   program when a later one declares it larger, or memory is exhausted. */
void f90_dyncom(const for_common_list* list);

#ifdef __cplusplus
}
#endif
