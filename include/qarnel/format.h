/* The two forms in which compiled code passes a format.
 *
 * A compiled format is a sequence of entries without gaps, each a multiple of 4 bytes long, from
 * FOR_FMT_BEGIN to FOR_FMT_END. The first byte of an entry is its opcode, and decides its form. */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

/* A format to be compiled at run time. The text is not terminated. */
typedef struct for_fmt_text {
  uint32_t length;
  uint32_t unused;
  const char* text;
} for_fmt_text;

enum for_fmt_opcode {
  FOR_FMT_BEGIN = 1,
  FOR_FMT_END = 2,
  FOR_FMT_GROUP = 3, /* count in `repeat` */
  FOR_FMT_GROUP_END = 4,
  FOR_FMT_BN = 5,
  FOR_FMT_BZ = 6,
  FOR_FMT_SP = 7,
  FOR_FMT_SS = 8,
  FOR_FMT_S = 9,
  FOR_FMT_P = 10, /* scale factor in `w` */
  FOR_FMT_X = 11, /* count in `repeat` */
  FOR_FMT_T = 12, /* this and the next two: column or count in `w` */
  FOR_FMT_TL = 13,
  FOR_FMT_TR = 14,
  FOR_FMT_Q = 15,
  FOR_FMT_DOLLAR = 16,
  FOR_FMT_COLON = 17,
  FOR_FMT_SLASH = 18, /* count in `repeat`, or 0 */
  FOR_FMT_A = 19,
  FOR_FMT_D = 20,
  FOR_FMT_E = 21,
  FOR_FMT_F = 22,
  FOR_FMT_G = 23,
  FOR_FMT_I = 24,
  FOR_FMT_L = 25,
  FOR_FMT_O = 26,
  FOR_FMT_Z = 27,
  FOR_FMT_LITERAL = 28,
  FOR_FMT_AW = 29,
  FOR_FMT_DWD = 30,
  FOR_FMT_EWD = 31,
  FOR_FMT_EWDE = 32,
  FOR_FMT_FWD = 33,
  FOR_FMT_GWD = 34,
  FOR_FMT_GWDE = 35, /* also G0 and G0.d, with e = 0 */
  FOR_FMT_IW = 36,
  FOR_FMT_IWM = 37,
  FOR_FMT_LW = 38,
  FOR_FMT_OW = 39,
  FOR_FMT_OWM = 40,
  FOR_FMT_ZW = 41,
  FOR_FMT_ZWM = 42,
  FOR_FMT_B = 43,
  FOR_FMT_BW = 44,
  FOR_FMT_BWM = 45,
  FOR_FMT_EN = 46,
  FOR_FMT_ENWD = 47,
  FOR_FMT_ENWDE = 48,
  FOR_FMT_ES = 49,
  FOR_FMT_ESWD = 50,
  FOR_FMT_ESWDE = 51,
  /* Short entries take the opcodes between these two, in the order of their long forms. The literal and
   * the forms with an exponent width have none. */
  FOR_FMT_FIRST_SHORT = 54,
  FOR_FMT_LAST_SHORT = 107,
  FOR_FMT_RU = 108,
  FOR_FMT_RD = 109,
  FOR_FMT_RZ = 110,
  FOR_FMT_RN = 111,
  FOR_FMT_RC = 112,
  FOR_FMT_RP = 113,
  FOR_FMT_DC = 114,
  FOR_FMT_DP = 115,
  FOR_FMT_OPCODE_COUNT = 116
};

enum {
  FOR_FMT_UNLIMITED = 0x7FFFFFFF, /* the count of a group after "*" */
  FOR_FMT_MAX_DEPTH = 8
};

/* A long entry. When any of the low four bits of `variable` is set, four for_fmt_operand follow it, for
 * repeat, w, d and e. Each whose bit is set, counting from the lowest, replaces that field. */
typedef struct for_fmt_entry {
  uint8_t opcode;
  uint8_t variable;
  uint8_t e;
  uint8_t d; /* or m */
  uint32_t repeat;
  int32_t w;
} for_fmt_entry;

/* A short entry. A descriptor with w and d has them in the low and the high byte of `operand`, and one with
 * w alone has it in both; `repeat` counts either. Without w, the repeat count is the operand. */
typedef struct for_fmt_short_entry {
  uint8_t opcode;
  uint8_t repeat;
  uint16_t operand;
} for_fmt_short_entry;

/* The characters follow, padded to a multiple of 4. A READ stores into them. */
typedef struct for_fmt_literal {
  uint8_t opcode;
  uint8_t zero;
  uint16_t length;
} for_fmt_literal;

/* A variable format expression. `index` picks a word of the statement's argument vector. */
typedef struct for_fmt_operand {
  uint16_t index;
  uint8_t kind;
  uint8_t type; /* always FOR_TYPE_INTEGER4 */
} for_fmt_operand;

enum for_fmt_operand_kind {
  FOR_FMT_BY_ADDRESS = 3,  /* the word is the address of the value */
  FOR_FMT_BY_FUNCTION = 10 /* the word is 0, and the next one is a for_fmt_function */
};

typedef int32_t (*for_fmt_function)(int64_t index, const void* arguments);

static_assert(sizeof(for_fmt_text) == 16 && offsetof(for_fmt_text, text) == 8, "compiled code lays this out");
static_assert(sizeof(for_fmt_entry) == 12 && offsetof(for_fmt_entry, w) == 8, "compiled code lays this out");
static_assert(sizeof(for_fmt_short_entry) == 4, "compiled code lays this out");
static_assert(sizeof(for_fmt_literal) == 4, "compiled code lays this out");
static_assert(sizeof(for_fmt_operand) == 4, "compiled code lays this out");
