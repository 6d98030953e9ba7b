/* Asynchronous transfers, on units opened with ASYNCHRONOUS='YES'. */
#pragma once

#include "qarnel/statement.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  FOR_REQUEST_ERR = 1,
  FOR_REQUEST_END = 2,
  FOR_REQUEST_EOR = 4,
  FOR_REQUEST_IOSTAT = 8,
  FOR_REQUEST_ID = 0x10,
  FOR_REQUEST_IOSTAT_SIZE_SHIFT = 5, /* two bits: the variable has 1, 2, 4 or 8 bytes */
  FOR_REQUEST_ID_SIZE_SHIFT = 7,     /* likewise */
  FOR_REQUEST_IOMSG = 0x200          /* two more arguments: the variable and its length */
};

typedef struct for_request_word {
  int32_t unit;
  uint32_t flags;
} for_request_word;

static_assert(sizeof(for_request_word) == 8, "compiled code reads the request as one word");

/* Runs one READ or WRITE on the unit, and returns its status. */
typedef int32_t for_transfer_routine(for_request_word* request);

/* Calls `routine` on a new thread, and returns 0 once its statement has made its first call. The transfers
 * of a unit run in the order of their requests. When none can be started the result is the ERR bit. */
int32_t for_asynchronous(for_transfer_routine* routine, int32_t unit, void* id, void* iostat, uint32_t flags,
                         ...);

/* WAIT, for all requests or for one. The first error among them is the statement's own. */
int32_t for_wait(for_io_state* state, int32_t unit, for_stmt_flags flags, ...);
int32_t for_waitid(for_io_state* state, int32_t unit, for_stmt_flags flags, int64_t id, ...);

#ifdef __cplusplus
}
#endif
