/* Passing an array section to a procedure that needs contiguous elements. */
#pragma once

#include <stdint.h>

#include "qarnel/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the elements lie back to back in array element order, else 0. A scalar (rank 0) is contiguous. */
int64_t for_contig_array(const for_array_descriptor* array);

/* The array itself when it is contiguous, else a temporary copy. Lack of memory is severe error 718. */
void* for_array_copy_in(const for_array_descriptor* array);

/* Takes what for_array_copy_in returned for this array. A temporary is copied back and freed. */
void for_array_copy_out(void* elements, const for_array_descriptor* array);

#ifdef __cplusplus
}
#endif
