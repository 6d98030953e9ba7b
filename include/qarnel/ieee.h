/* IEEE_EXCEPTIONS and IEEE_ARITHMETIC. A LOGICAL result is -1 or 0; an argument is true when it is odd. */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#include "qarnel/exceptions.h"
#include "qarnel/real16.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { FOR_IEEE_NEAREST = 0, FOR_IEEE_DOWN = 1, FOR_IEEE_UP = 2, FOR_IEEE_TO_ZERO = 3 };

typedef struct for_ieee_status {
  uint16_t x87_status;
  uint16_t x87_control;
  uint32_t mxcsr;
  uint32_t settings; /* of for_get_fpe_ */
} for_ieee_status;

static_assert(sizeof(for_ieee_status) == 12 && offsetof(for_ieee_status, mxcsr) == 4, "status layout");

/* An exception is named by its FOR_FPE_TRAP_ bit. These take one at a time: a sum names none. */
void __for_ieee_get_flag_(const int32_t* exception, int32_t* raised);
void __for_ieee_set_flag_(const int32_t* exception, const int32_t* raised);

/* These take any sum. */
void __for_ieee_get_halting_mode_(const int32_t* exceptions, int32_t* halting);
void __for_ieee_set_halting_mode_(const int32_t* exceptions, const int32_t* halting);

/* An unknown mode changes nothing. */
void __for_ieee_get_rounding_mode_(int32_t* mode);
void __for_ieee_set_rounding_mode_(const int32_t* mode);

void __for_ieee_get_status_(for_ieee_status* status);
void __for_ieee_set_status_(const for_ieee_status* status);

/* The bracket around a procedure: store saves the status and quiets the flags; restore brings it back and
   keeps the flags raised since. Both print the saved status when IEEE_DUMP_FP_STATUS is true. */
void __for_ieee_store_env_(for_ieee_status* status);
void __for_ieee_restore_env_(const for_ieee_status* status);

float __for_ieee_next_after_k4_(const float* x, const float* y);
double __for_ieee_next_after_k8_(const double* x, const double* y);
for_real16 __for_ieee_next_after_k16_(const for_real16* x, const for_real16* y);

float __for_ieee_rem_k4_(const float* x, const float* y);
double __for_ieee_rem_k8_(const double* x, const double* y);
for_real16 __for_ieee_rem_k16_(const for_real16* x, const for_real16* y);

float __for_ieee_rint_k4_(const float* x);
double __for_ieee_rint_k8_(const double* x);
for_real16 __for_ieee_rint_k16_(const for_real16* x);

float __for_ieee_scalb_k44_(const float* x, const int32_t* i);
double __for_ieee_scalb_k84_(const double* x, const int32_t* i);
for_real16 __for_ieee_scalb_k164_(const for_real16* x, const int32_t* i);

#ifdef __cplusplus
}
#endif
