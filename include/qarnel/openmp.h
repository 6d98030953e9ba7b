/* Arrays in the data-sharing clauses of OpenMP. A private copy is dense and has the shape of its shared
   array. Rank 0 is one element. Nothing here takes a lock. */
#pragma once

#include <stdint.h>

#include "qarnel/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

enum for_reduction_type {
  FOR_REDUCE_UNSIGNED1 = 1,
  FOR_REDUCE_INTEGER1 = 2,
  FOR_REDUCE_UNSIGNED2 = 3,
  FOR_REDUCE_INTEGER2 = 4,
  FOR_REDUCE_UNSIGNED4 = 5,
  FOR_REDUCE_INTEGER4 = 6,
  FOR_REDUCE_UNSIGNED8 = 7,
  FOR_REDUCE_INTEGER8 = 8,
  FOR_REDUCE_REAL4 = 9,
  FOR_REDUCE_REAL8 = 10,
  FOR_REDUCE_REAL16 = 13,
  FOR_REDUCE_COMPLEX8 = 20,
  FOR_REDUCE_COMPLEX16 = 21,
  FOR_REDUCE_COMPLEX32 = 23
};

/* Complex types take the operations from ADD to SUBTRACT, real types those from ADD to MIN. */
enum for_reduction_operation {
  FOR_REDUCE_NOTHING = 0,
  FOR_REDUCE_ADD = 1,
  FOR_REDUCE_MULTIPLY = 2,
  FOR_REDUCE_SUBTRACT = 3,
  FOR_REDUCE_MAX = 4,
  FOR_REDUCE_MIN = 5,
  FOR_REDUCE_AND = 6,
  FOR_REDUCE_OR = 7,
  FOR_REDUCE_IAND = 8,
  FOR_REDUCE_IOR = 9,
  FOR_REDUCE_IEOR = 10,
  FOR_REDUCE_XOR = 11,
  FOR_REDUCE_EQV = 12,
  FOR_REDUCE_NEQV = 13
};

/* Describes a private copy and gives it storage. Returns its base address: null when memory is exhausted. */
void* _f90_alloc_private(for_array_descriptor* copy, const for_array_descriptor* shared);
void _f90_free_private(const for_array_descriptor* copy);

/* Describes a private copy whose storage the caller will supply, and returns its size in bytes. */
int64_t _f90_dope_vector_init(for_array_descriptor* copy, const for_array_descriptor* shared);

void _f90_firstprivate_copy(const for_array_descriptor* copy, const for_array_descriptor* shared);
void _f90_lastprivate_copy(const for_array_descriptor* copy, const for_array_descriptor* shared);

/* The first fills a copy with the operation's identity, the second folds it into the shared array.
   An unknown type or an operation that the type does not take aborts the process, except that folding
   integers by an unknown operation does nothing. */
void _f90_reduction_init(const for_array_descriptor* copy, uint32_t operation, uint32_t type);
void _f90_reduction_final(const for_array_descriptor* shared, const for_array_descriptor* copy,
                          uint32_t operation, uint32_t type);

#ifdef __cplusplus
}
#endif
