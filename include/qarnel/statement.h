/* What all I/O statements have in common: the statement block, the flag word, the specifier codes.
 *
 * Every statement returns 0, an error number under ERR= or IOSTAT=, -1 under END= or -2 under EOR=. An error
 * that the flag word does not handle is reported instead, and a severe one ends the program.
 *
 * Where a prototype ends in "...", FOR_FLAG_OPTIONS announces two more arguments: a list of for_spec_entry
 * and its argument words. Such an option list holds IOMSG, POS, BLANK, DECIMAL, DELIM, PAD, ROUND and SIGN,
 * in that order and each at most once. POS is an INTEGER8 value; the others are character strings. */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#include "qarnel/items.h"

/* Owned by the caller, and the same for all calls of one statement. */
typedef struct for_io_state {
  void* unused;
  void* running;                /* the library's; null once the statement has ended */
  const void* format_arguments; /* handed to variable format expressions */
} for_io_state;

static_assert(offsetof(for_io_state, running) == 8 && offsetof(for_io_state, format_arguments) == 16,
              "compiled code lays out the statement block");

typedef uint64_t for_stmt_flags;

#define FOR_FLAG(bit) (UINT64_C(1) << (bit))
/* The upper half of the word counts only when bit 31 is set, so these constants include it. */
#define FOR_UPPER_FLAG(bit) (FOR_FLAG(bit) | FOR_FLAG(31))

/* For this statement. */
#define FOR_FLAG_ERR FOR_FLAG(0) /* ERR= or IOSTAT= */
#define FOR_FLAG_END FOR_FLAG(1)
#define FOR_FLAG_TEXT_FORMAT FOR_FLAG(3)
#define FOR_FLAG_KEYED_DELETE FOR_FLAG(4)
#define FOR_FLAG_KEEP_NAME_CASE FOR_FLAG(5) /* namelist */
#define FOR_FLAG_NAMES_ONLY FOR_FLAG(6)     /* namelist WRITE */
#define FOR_FLAG_ADVANCE FOR_FLAG(19)       /* the first item is the value of ADVANCE= */
#define FOR_FLAG_SIZE FOR_FLAG(20)          /* the item after it is the variable of SIZE= */
#define FOR_FLAG_EOR FOR_FLAG(21)
#define FOR_FLAG_REINTERPRET_TYPES FOR_FLAG(24)
#define FOR_FLAG_IGNORE_OVERFLOW FOR_FLAG(25) /* a field full of stars is no error */
#define FOR_FLAG_NAMED_IS_ONE FOR_FLAG(30)    /* INQUIRE */
#define FOR_FLAG_OPTIONS FOR_UPPER_FLAG(36)
#define FOR_FLAG_STRICT_LOGICAL FOR_UPPER_FLAG(37) /* stays with the unit */
#define FOR_FLAG_NO_LEADING_BLANKS FOR_UPPER_FLAG(39)

/* For the connection, when this statement makes it. */
#define FOR_FLAG_LEGACY_MODE FOR_FLAG(7)
#define FOR_FLAG_CONVERT_SHIFT 8 /* eight bits: 1 VAXG, 2 VAXD, 3 IBM, 4 CRAY, 5 FDX, 6 FGX */
#define FOR_FLAG_BIG_ENDIAN FOR_FLAG(16)
#define FOR_FLAG_STANDARD_STYLE FOR_FLAG(18)
#define FOR_FLAG_NO_BLANK_BEFORE_TEXT FOR_FLAG(26)
#define FOR_FLAG_RELAXED_RECORDS FOR_FLAG(27)
#define FOR_FLAG_PROMPT_FOR_NAME FOR_FLAG(28)
#define FOR_FLAG_SECOND_LAYOUT FOR_FLAG(29)
#define FOR_FLAG_SIGNED_ZERO FOR_UPPER_FLAG(32)
#define FOR_FLAG_BUFFERED_BY_DEFAULT FOR_UPPER_FLAG(33)
#define FOR_FLAG_CARRIAGE_SHIFT 34 /* two bits, for standard output: 1 FORTRAN, 2 LIST, 3 NONE */

/* Units that a program does not name by number. NEWUNIT numbers lie below these. */
enum {
  FOR_UNIT_PRINT = -1,
  FOR_UNIT_TYPE = -2,
  FOR_UNIT_ACCEPT = -3,
  FOR_UNIT_READ = -4,
  FOR_UNIT_INTERNAL = -5
};

typedef enum for_spec_code {
  FOR_SPEC_ACCESS = 2,
  FOR_SPEC_ASSOCIATEVARIABLE_AT = 4, /* the item holds the variable's address */
  FOR_SPEC_ASSOCIATEVARIABLE = 5,
  FOR_SPEC_BLANK = 6,
  FOR_SPEC_CARRIAGECONTROL = 8,
  FOR_SPEC_DEFAULTFILE = 10,
  FOR_SPEC_DISPOSE = 12, /* also the STATUS= of CLOSE */
  FOR_SPEC_FILE = 13,
  FOR_SPEC_FORM = 15,
  FOR_SPEC_ORGANIZATION = 18,
  FOR_SPEC_READONLY = 20,
  FOR_SPEC_RECL = 21,
  FOR_SPEC_RECORDTYPE = 23,
  FOR_SPEC_SHARED = 25,
  FOR_SPEC_STATUS = 26,
  FOR_SPEC_EXIST = 27,
  FOR_SPEC_NAMED = 29,
  FOR_SPEC_NEXTREC = 31,
  FOR_SPEC_NUMBER = 33,
  FOR_SPEC_OPENED = 35,
  FOR_SPEC_DIRECT = 37,
  FOR_SPEC_FORMATTED = 39,
  FOR_SPEC_KEYED = 41,
  FOR_SPEC_NAME = 43,
  FOR_SPEC_SEQUENTIAL = 45,
  FOR_SPEC_UNFORMATTED = 47,
  FOR_SPEC_MAXREC = 49,
  FOR_SPEC_BLOCKSIZE = 50,
  FOR_SPEC_BUFFERCOUNT = 51,
  FOR_SPEC_CONVERT = 52,
  FOR_SPEC_FIRST_IGNORED = 54, /* three numbers that OPEN accepts to no effect */
  FOR_SPEC_LAST_IGNORED = 56,
  FOR_SPEC_USEROPEN = 57,
  FOR_SPEC_ACTION = 58,
  FOR_SPEC_DELIM = 59,
  FOR_SPEC_PAD = 60,
  FOR_SPEC_POSITION = 61,
  FOR_SPEC_READ = 62,
  FOR_SPEC_READWRITE = 63,
  FOR_SPEC_WRITE = 64,
  FOR_SPEC_RECL_IN_BYTES = 65,
  FOR_SPEC_IOFOCUS = 66,
  FOR_SPEC_MODE = 67,
  FOR_SPEC_SHARE = 68,
  FOR_SPEC_TITLE = 69,
  FOR_SPEC_BINARY = 70,
  FOR_SPEC_BUFFERED = 71,
  FOR_SPEC_NOSHARED = 72,
  FOR_SPEC_DIRECTORY = 73,
  FOR_SPEC_FULL_PATH = 74,
  FOR_SPEC_ASYNCHRONOUS = 75,
  FOR_SPEC_PENDING = 76,
  FOR_SPEC_ID = 77,
  FOR_SPEC_IOMSG = 78,
  FOR_SPEC_POS = 79,
  FOR_SPEC_STREAM = 80,
  FOR_SPEC_ROUND = 81,
  FOR_SPEC_DECIMAL = 82,
  FOR_SPEC_SIGN = 83,
  FOR_SPEC_ENCODING = 84,
  FOR_SPEC_SIZE = 85,
  FOR_SPEC_NEWUNIT = 86
} for_spec_code;
