/* Processor exceptions, signals and the floating-point settings. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bits of the floating-point settings word. */
enum {
  FOR_FPE_TRAP_UNDERFLOW = 0x1,
  FOR_FPE_TRAP_OVERFLOW = 0x2,
  FOR_FPE_TRAP_DIVIDE_BY_ZERO = 0x4,
  FOR_FPE_TRAP_INVALID = 0x8,
  FOR_FPE_TRAP_INEXACT = 0x10,
  /* Report the number of such traps at exit. */
  FOR_FPE_COUNT_OVERFLOW = 0x100,
  FOR_FPE_COUNT_UNDERFLOW = 0x200,
  FOR_FPE_COUNT_DIVIDE_BY_ZERO = 0x400,
  FOR_FPE_COUNT_INVALID = 0x800,
  FOR_FPE_COUNT_INEXACT = 0x1000,
  /* Go on after an underflow trap. Unless underflows are counted, denormals are flushed to zero. */
  FOR_FPE_CONTINUE_UNDERFLOW = 0x10000
};

uint32_t for_get_fpe_(void);

/* Applies the word to the calling thread, leaving raised flags raised. Returns the previous word. */
uint32_t for_set_fpe_(const uint32_t* word);

/* Sets the three underflow bits in the word alone, and returns it. */
uint32_t for_enable_underflow(void);

/* The first `count` of the trap counts: underflow, overflow, divide by zero, invalid, inexact. */
void for_get_fpe_counts_(int32_t count, uint32_t* counts);

typedef void (*for_signal_handler)(int);

/* The structured-exception filter of a main program; `exception` is its EXCEPTION_POINTERS. Returns 1 to
   handle the exception, 0 to pass it on, or -1 to resume. Where a C signal stands for the exception, the
   last two, which may be null, receive the signal and its handler. */
int32_t for__nt_signal_handler(int64_t, void* exception, int64_t, int32_t* signal,
                               for_signal_handler* handler);

/* For a C signal handler: the EXCEPTION_POINTERS of the exception that it was called for. */
void* GETEXCEPTIONPTRSQQ(void);

/* signal, in the C run-times of both the library and the host program; raise, in the library's. */
for_signal_handler for__signal(int32_t signal, for_signal_handler handler);
int32_t for__raise(int32_t signal);

#ifdef __cplusplus
}
#endif
