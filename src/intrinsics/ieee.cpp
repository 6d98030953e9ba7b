/*
 * Gives Fortran programs control over exception flags, halting, rounding and the floating-point
 * status as a whole. The small helpers translate Fortran logicals and exception codes to and from
 * what the quon layer takes. The state lives in the x87 unit, in MXCSR and in the settings word
 * behind for_get_fpe_ and for_set_fpe_; a for_ieee_status is a snapshot of all three. The store
 * and restore functions bracket a stretch of code: the first saves the snapshot and clears the
 * flags, the second needs that same snapshot back. The numeric functions at the end only load
 * their operands and forward them.
 */
#include "qarnel/ieee.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "libfor/core/environment.h"
#include "processor/fpu.h"
#include "quon/quon.h"

using namespace qarnel;
using namespace qarnel::quon;

namespace {

// In the order of their codes.
constexpr std::array rounding_modes = {to_nearest, downward, upward, toward_zero};

int32_t to_logical(bool truth) { return truth ? -1 : 0; }
// Only the lowest bit decides, so -1 and 1 are both true while 2 is false.
bool is_true(int32_t logical) { return (logical & 1) != 0; }

// Takes one exception at a time: a combination of bits matches no case and gives the empty mask 0.
int32_t mask_of(int32_t exception) {
  switch (exception) {
    case FOR_FPE_TRAP_UNDERFLOW: return underflow;
    case FOR_FPE_TRAP_OVERFLOW: return overflow;
    case FOR_FPE_TRAP_DIVIDE_BY_ZERO: return divide_by_zero;
    case FOR_FPE_TRAP_INVALID: return invalid;
    case FOR_FPE_TRAP_INEXACT: return inexact;
    default: return 0;
  }
}

// The saved x87 flags come back in MXCSR. In their own unit they would trap if their masks were off.
void load(const for_ieee_status& status, uint32_t further_flags) {
  // The flags go first. If one were still set when the control word unmasked it, a later x87
  // instruction would trap.
  processor::clear_x87_flags();
  processor::write_x87_control(status.x87_control);
  processor::write_mxcsr(status.mxcsr | (status.x87_status & processor::fp_all) | further_flags);
  for_set_fpe_(&status.settings);
}

void dump_if_asked(const char* moment, const for_ieee_status& status) {
  if (for_check_env_name("IEEE_DUMP_FP_STATUS") == 0) return;
  std::printf(
      "---%s---\n"
      "Fortran f-p control word = %x\n"
      "MXCSR register           = %x\n"
      "FPU control word         = %x\n"
      "FPU status word          = %x\n",
      moment, status.settings, status.mxcsr, status.x87_control, status.x87_status);
  std::fflush(stdout);
}

}  // namespace

void __for_ieee_get_flag_(const int32_t* exception, int32_t* raised) {
  *raised = to_logical(quon_fetestexcept(mask_of(*exception)) != 0);
}

void __for_ieee_set_flag_(const int32_t* exception, const int32_t* raised) {
  (is_true(*raised) ? quon_feraiseexcept : quon_feclearexcept)(mask_of(*exception));
}

void __for_ieee_get_halting_mode_(const int32_t* exceptions, int32_t* halting) {
  *halting = to_logical((for_get_fpe_() & *exceptions) != 0);
}

void __for_ieee_set_halting_mode_(const int32_t* exceptions, const int32_t* halting) {
  // The exception bits are used directly as settings bits, so the argument may combine several,
  // and the other settings are kept.
  const uint32_t settings = is_true(*halting) ? for_get_fpe_() | *exceptions : for_get_fpe_() & ~*exceptions;
  for_set_fpe_(&settings);
}

// The position in the table is the code. A mode that is not in the table would come out as 4, one
// past the last code.
void __for_ieee_get_rounding_mode_(int32_t* mode) {
  *mode = static_cast<int32_t>(std::ranges::find(rounding_modes, quon_fegetround()) - rounding_modes.begin());
}

void __for_ieee_set_rounding_mode_(const int32_t* mode) {
  if (*mode >= FOR_IEEE_NEAREST && *mode <= FOR_IEEE_TO_ZERO) quon_fesetround(rounding_modes[*mode]);
}

void __for_ieee_get_status_(for_ieee_status* status) {
  *status = {processor::read_x87_status(), processor::read_x87_control(), processor::read_mxcsr(),
             for_get_fpe_()};
}

void __for_ieee_set_status_(const for_ieee_status* status) { load(*status, 0); }

void __for_ieee_store_env_(for_ieee_status* status) {
  // The snapshot has to be taken before the flags are cleared, or it would lose them.
  __for_ieee_get_status_(status);
  processor::clear_fp_flags(processor::fp_all);
  dump_if_asked("PROLOGUE", *status);
}

void __for_ieee_restore_env_(const for_ieee_status* status) {
  dump_if_asked("EPILOGUE", *status);
  // The flags raised since the snapshot are read before load clears the x87 ones, and are merged
  // with the saved flags. If overflow was saved and inexact was raised since, both are set
  // afterwards.
  load(*status, processor::raised_fp_flags());
}

float __for_ieee_next_after_k4_(const float* x, const float* y) { return quon_nextafterf(*x, *y); }
double __for_ieee_next_after_k8_(const double* x, const double* y) { return quon_nextafter(*x, *y); }
for_real16 __for_ieee_next_after_k16_(const for_real16* x, const for_real16* y) {
  return quon_nextafterq(*x, *y);
}

float __for_ieee_rem_k4_(const float* x, const float* y) { return quon_remainderf(*x, *y); }
double __for_ieee_rem_k8_(const double* x, const double* y) { return quon_remainder(*x, *y); }
for_real16 __for_ieee_rem_k16_(const for_real16* x, const for_real16* y) { return quon_remainderq(*x, *y); }

float __for_ieee_rint_k4_(const float* x) { return quon_rintf(*x); }
double __for_ieee_rint_k8_(const double* x) { return quon_rint(*x); }
for_real16 __for_ieee_rint_k16_(const for_real16* x) { return quon_rintq(*x); }

float __for_ieee_scalb_k44_(const float* x, const int32_t* i) { return quon_scalbnf(*x, *i); }
double __for_ieee_scalb_k84_(const double* x, const int32_t* i) { return quon_scalbn(*x, *i); }
for_real16 __for_ieee_scalb_k164_(const for_real16* x, const int32_t* i) { return quon_scalbnq(*x, *i); }
