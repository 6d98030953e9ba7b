// The <fenv.h> that libquadmath is linked with inside the DLL. It changes the rounding mode for a while
// and relies on these to put it back; MinGW's would leave the caller's SSE unit in the wrong mode.
#include "processor/fpu.h"
#include "quon/quon.h"

using namespace qarnel::processor;
using namespace qarnel::quon;

// Kept in the caller's fenv_t, which is larger.
struct SavedEnvironment {
  std::uint16_t x87_control;
  std::uint32_t mxcsr;  // with the flags of both units
};

extern "C" {

int fetestexcept(int exceptions) { return quon_fetestexcept(exceptions); }
int feclearexcept(int exceptions) { return quon_feclearexcept(exceptions); }
int feraiseexcept(int exceptions) { return quon_feraiseexcept(exceptions); }
int fegetround() { return quon_fegetround(); }
int fesetround(int mode) { return quon_fesetround(mode); }

int fegetenv(SavedEnvironment* saved) {
  *saved = {read_x87_control(), read_mxcsr() | raised_fp_flags()};
  return 0;
}

int fesetenv(const SavedEnvironment* saved) {
  clear_x87_flags();
  write_x87_control(saved->x87_control);
  write_mxcsr(saved->mxcsr);
  return 0;
}

int feholdexcept(SavedEnvironment* saved) {
  fegetenv(saved);
  const SavedEnvironment quiet = {static_cast<std::uint16_t>(saved->x87_control | fp_all),
                                  (saved->mxcsr & ~fp_all) | fp_all << mxcsr_mask_shift};
  return fesetenv(&quiet);
}

int feupdateenv(const SavedEnvironment* saved) {
  const int raised = fetestexcept(fp_all);
  fesetenv(saved);
  return feraiseexcept(raised);
}

}  // extern "C"
