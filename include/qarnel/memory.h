/* The library's own heap, and the storage behind ALLOCATE and dynamic COMMON. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* These return 0, or 41 when memory is exhausted, and never report. */
int32_t for__get_vm(size_t size, int32_t flags, void** block);
int32_t for__realloc_vm(int64_t new_size, void** block, int64_t old_size);
int32_t for__free_vm(void* block);

#ifdef __cplusplus
}
#endif
