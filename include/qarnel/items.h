/* How compiled code describes the items of an I/O list and the specifiers of a statement.
 *
 * There are two parallel streams. The code stream holds a for_item_code for each item, or a
 * for_spec_entry for each specifier, and ends with FOR_TYPE_END or FOR_TYPE_MORE. The argument stream
 * holds 8-byte words; the class of an item says which of them are its own. */
#pragma once

#include <assert.h>
#include <stdint.h>

/* Codes that are not listed, up to FOR_TYPE_COUNT, never occur. A complex type is named after its parts. */
enum for_item_type {
  FOR_TYPE_END = 1,  /* the statement ends */
  FOR_TYPE_MORE = 2, /* this call ends, and another one follows */
  FOR_TYPE_INTEGER1 = 5,
  FOR_TYPE_UNSIGNED1 = 6,
  FOR_TYPE_INTEGER2 = 7,
  FOR_TYPE_UNSIGNED2 = 8,
  FOR_TYPE_INTEGER4 = 9,
  FOR_TYPE_UNSIGNED4 = 10,
  FOR_TYPE_INTEGER8 = 11,
  FOR_TYPE_UNSIGNED8 = 12,
  FOR_TYPE_LOGICAL = 13, /* 4 bytes */
  FOR_TYPE_LOGICAL1 = 14,
  FOR_TYPE_LOGICAL2 = 15,
  FOR_TYPE_LOGICAL4 = 16,
  FOR_TYPE_LOGICAL8 = 17,
  FOR_TYPE_REAL_VAX_F = 25,
  FOR_TYPE_REAL4 = 26,
  FOR_TYPE_COMPLEX4_ALT = 28, /* differs from FOR_TYPE_COMPLEX4 only in its list-directed layout */
  FOR_TYPE_COMPLEX4 = 29,
  FOR_TYPE_COMPLEX_VAX_F = 31,
  FOR_TYPE_COMPLEX8 = 40,
  FOR_TYPE_COMPLEX_VAX_D = 42,
  FOR_TYPE_COMPLEX_VAX_G = 43,
  FOR_TYPE_COMPLEX8_ALT = 44, /* differs from FOR_TYPE_COMPLEX8 only in its list-directed layout */
  FOR_TYPE_REAL_VAX_D = 45,
  FOR_TYPE_REAL_VAX_G = 46,
  FOR_TYPE_REAL8 = 48,
  FOR_TYPE_REAL16 = 50,
  FOR_TYPE_COMPLEX16 = 52,
  FOR_TYPE_CHARACTER = 56,
  FOR_TYPE_GROUP = 60,     /* opens a namelist component list; two words, whatever the class */
  FOR_TYPE_GROUP_END = 61, /* closes it; no words, whatever the class */
  FOR_TYPE_OPAQUE = 62,    /* bytes without a type; the class gives their length */
  FOR_TYPE_VOID = 63,      /* refused */
  FOR_TYPE_COUNT = 64
};

/* Each class with the argument words that it takes. Classes 2 and 9 never occur. */
enum for_item_class {
  FOR_CLASS_VALUE = 1,         /* the value itself, padded to whole words */
  FOR_CLASS_ADDRESS = 3,       /* address */
  FOR_CLASS_STRING = 4,        /* length, address */
  FOR_CLASS_ARRAY = 5,         /* length in bytes, address */
  FOR_CLASS_SIZED_ARRAY = 6,   /* length in bytes, address, element length */
  FOR_CLASS_SECTION = 7,       /* rank, address, then a for_item_dimension for each dimension */
  FOR_CLASS_SIZED_SECTION = 8, /* rank, address, element length, then the dimensions */
  FOR_CLASS_REFERENCE = 10     /* address */
};

enum { FOR_MAX_ITEM_RANK = 31 };

typedef struct for_item_code {
  uint8_t type;
  uint8_t item_class;
} for_item_code;

/* The entry that ends a specifier list may be just a for_item_code. */
typedef struct for_spec_entry {
  for_item_code item;
  int8_t specifier;
  uint8_t unused;
} for_spec_entry;

/* The address of a section is that of the element at its lower bounds. */
typedef struct for_item_dimension {
  int64_t lower;
  int64_t upper;
  int64_t stride; /* in bytes */
} for_item_dimension;

static_assert(sizeof(for_item_code) == 2, "compiled code lays out item codes");
static_assert(sizeof(for_spec_entry) == 4, "compiled code lays out specifier entries");
static_assert(sizeof(for_item_dimension) == 24, "compiled code lays out dimensions");
