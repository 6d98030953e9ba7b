/* How compiled code describes an array. */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

enum { FOR_MAX_RANK = 7 };

/* Bits of for_array_descriptor.flags. The others belong to compiled code. */
enum { FOR_ARRAY_DEFINED = 1, FOR_ARRAY_CONTIGUOUS = 4 };

typedef struct for_array_dimension {
  int64_t extent;
  int64_t stride; /* in bytes, of either sign */
  int64_t lower_bound;
} for_array_dimension;

/* The caller's storage ends after `rank` dimensions: never copy a descriptor whole. */
typedef struct for_array_descriptor {
  void* base; /* the first element in array element order */
  int64_t element_length;
  int64_t offset; /* what compiled code adds when it subscripts */
  int64_t flags;
  int64_t rank;
  int64_t size;
  for_array_dimension dimensions[FOR_MAX_RANK];
} for_array_descriptor;

static_assert(offsetof(for_array_descriptor, flags) == 24, "binary interface");
static_assert(offsetof(for_array_descriptor, rank) == 32, "binary interface");
static_assert(offsetof(for_array_descriptor, dimensions) == 48, "binary interface");
static_assert(sizeof(for_array_dimension) == 24, "binary interface");
