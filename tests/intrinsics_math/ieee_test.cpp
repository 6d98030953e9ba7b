/*
 * Exercises the __for_ieee entry points against the live floating-point state: flags, halting
 * modes, rounding, saved status and some elemental functions. Tests change that state through
 * setters or run-time divisions and read it back as sums of exception bits, so one comparison
 * shows both what is set and what is not. The fixture clears the flags first and hands the saved
 * settings back afterwards.
 */
#include "qarnel/ieee.h"

#include "intrinsics_math/reals.h"
#include "qarnel/exceptions.h"
#include "support/fp_state.h"
#include "support/sandbox.h"

namespace qarnel::testing {
namespace {

constexpr int32_t underflow = 1, overflow = 2, divide_by_zero = 4, invalid = 8, inexact = 16;
constexpr int32_t exceptions[] = {underflow, overflow, divide_by_zero, invalid, inexact};

void set_flag(int32_t exception, int32_t raised) { __for_ieee_set_flag_(&exception, &raised); }
void set_halting(int32_t exception, int32_t halting) { __for_ieee_set_halting_mode_(&exception, &halting); }

// The sum of the exceptions for which a query answers true.
int32_t answers(void (&query)(const int32_t*, int32_t*)) {
  int32_t sum = 0;
  for (const int32_t exception : exceptions) {
    // Neither 0 nor -1, so a query that leaves the answer unwritten fails the check below. An
    // answer of -1 has all bits set and so keeps the whole exception bit in the sum.
    int32_t answer = 7;
    query(&exception, &answer);
    EXPECT_TRUE(answer == 0 || answer == -1);
    sum += exception & answer;
  }
  return sum;
}

int32_t raised() { return answers(__for_ieee_get_flag_); }
int32_t halting() { return answers(__for_ieee_get_halting_mode_); }

int32_t rounding() {
  int32_t mode = -1;
  __for_ieee_get_rounding_mode_(&mode);
  return mode;
}

template <class T>
void divide(T dividend, T divisor) {
  // Volatile keeps the division at run time; one folded by the compiler would raise no flags.
  volatile T operand = divisor;
  operand = dividend / operand;
}

class Ieee : public ::testing::Test {
  void SetUp() override {
    for (const int32_t exception : exceptions) set_flag(exception, 0);
  }
  // The halting modes are kept in the library's settings word as well as in the registers.
  void TearDown() override { for_set_fpe_(&settings_); }

  // Read during construction, before a test can change a halting mode.
  const uint32_t settings_ = for_get_fpe_();
  FpStateGuard modes_;
};

TEST_F(Ieee, FlagsAreSetOneAtATime) {
  for (const int32_t exception : exceptions) {
    set_flag(exception, 1);
    EXPECT_EQ(raised(), exception);
    // 2 is nonzero but even, and counts as false; 1 and -1 count as true.
    set_flag(exception, 2);
    EXPECT_EQ(raised(), 0);
  }
  // The sum 3 names no single exception and must change nothing, whereas the halting setter does
  // accept sums.
  set_flag(underflow + overflow, -1);
  EXPECT_EQ(raised(), 0);
  divide(1e300, 1e-300);
  EXPECT_EQ(raised(), overflow + inexact);
}

TEST_F(Ieee, HaltingKeepsRaisedFlagsAndDoesNotTrapOnThem) {
  divide(1.0L, 0.0L);
  set_flag(overflow, -1);
  set_halting(overflow + divide_by_zero, -1);
  // Exact quotients raise nothing new, so a trap here could come only from flags raised before
  // halting was turned on. On x86-64, long double and double use different units, hence both.
  divide(4.0L, 2.0L);
  divide(4.0, 2.0);
  EXPECT_EQ(halting(), overflow + divide_by_zero);
  set_halting(overflow, 2);
  EXPECT_EQ(halting(), divide_by_zero);
  EXPECT_EQ(raised(), overflow + divide_by_zero);
}

TEST_F(Ieee, HaltingEndsTheProgram) {
  EXPECT_DEATH((set_halting(divide_by_zero, 1), divide(1.0, 0.0)), "");
  // No arithmetic is needed: raising the flag of a halting exception ends the program too.
  EXPECT_DEATH((set_halting(overflow, 1), set_flag(overflow, 1)), "");
}

TEST_F(Ieee, RoundingModesReachEveryKind) {
  // One row per mode: 0 nearest with ties to even, 1 down, 2 up, 3 toward zero.
  const double expected[][2] = {{2, -4}, {2, -4}, {3, -3}, {2, -3}};
  for (int32_t mode = 0; mode < 4; ++mode) {
    __for_ieee_set_rounding_mode_(&mode);
    // 7 is not a mode and must leave the one just set.
    __for_ieee_set_rounding_mode_(at(7));
    EXPECT_EQ(rounding(), mode);
    EXPECT_EQ(__for_ieee_rint_k4_(at(2.5F)), expected[mode][0]);
    EXPECT_EQ(__for_ieee_rint_k8_(at(-3.5)), expected[mode][1]);
    EXPECT_TRUE(same(__for_ieee_rint_k16_(at(pack(2.5))), expected[mode][0]));
    EXPECT_TRUE(same(__for_ieee_rint_k16_(at(pack(-3.5))), expected[mode][1]));
  }
}

TEST_F(Ieee, StatusComesBackAsSaved) {
  divide(1.0L, 0.0L);
  set_halting(invalid, 1);
  for_ieee_status status;
  __for_ieee_get_status_(&status);
  set_flag(divide_by_zero, 0);
  divide(1.0L, 3.0L);
  set_halting(invalid, 0);
  __for_ieee_set_rounding_mode_(at(2));
  __for_ieee_set_status_(&status);
  // Restoring replaces the flags: the inexact from 1/3 is gone and the cleared divide_by_zero is
  // back.
  EXPECT_EQ(raised(), divide_by_zero);
  EXPECT_EQ(halting(), invalid);
  EXPECT_EQ(rounding(), 0);
}

TEST_F(Ieee, TheProcedureBracketMergesFlags) {
  set_halting(invalid, 1);
  divide(1.0L, 0.0L);
  for_ieee_status status;
  __for_ieee_store_env_(&status);
  EXPECT_EQ(raised(), 0);
  // With halting on, 0/0 would end the program instead of just raising invalid.
  set_halting(invalid, 0);
  __for_ieee_set_rounding_mode_(at(1));
  divide(0.0L, 0.0L);
  set_flag(underflow, 1);
  __for_ieee_restore_env_(&status);
  divide(4.0L, 2.0L);
  // Flags from before the bracket (4) join those from inside it (8 + 1), while halting and
  // rounding simply return to their saved values.
  EXPECT_EQ(raised(), divide_by_zero + invalid + underflow);
  EXPECT_EQ(halting(), invalid);
  EXPECT_EQ(rounding(), 0);
}

TEST_F(Ieee, TheSavedStatusIsPrintedOnRequest) {
  for_ieee_status status;
  ::testing::internal::CaptureStdout();
  __for_ieee_store_env_(&status);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  set_env("IEEE_DUMP_FP_STATUS", "yes");
  ::testing::internal::CaptureStdout();
  __for_ieee_store_env_(&status);
  EXPECT_THAT(::testing::internal::GetCapturedStdout(),
              ::testing::StartsWith("---PROLOGUE---\nFortran f-p control word = "));
  ::testing::internal::CaptureStdout();
  // The fields are printed in the reverse of their order here.
  __for_ieee_restore_env_(at(for_ieee_status{0x20, 0x27F, 0x1F80, 0x100}));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "---EPILOGUE---\n"
            "Fortran f-p control word = 100\n"
            "MXCSR register           = 1f80\n"
            "FPU control word         = 27f\n"
            "FPU status word          = 20\n");
}

TEST_F(Ieee, ElementalFunctions) {
  EXPECT_EQ(__for_ieee_next_after_k4_(at(1.0F), at(2.0F)), 1 + 0x1p-23F);
  EXPECT_TRUE(same(__for_ieee_next_after_k16_(at(pack(1)), at(pack(0))), 1 - 0x1p-113Q));
  // 7/2 = 3.5 ties to the even 4, leaving 7 - 8 = -1; below, 2.5 ties to 2 and leaves 1.
  EXPECT_EQ(__for_ieee_rem_k8_(at(7.0), at(2.0)), -1);
  EXPECT_TRUE(same(__for_ieee_rem_k16_(at(pack(5)), at(pack(2))), 1));
  EXPECT_EQ(__for_ieee_scalb_k44_(at(3.0F), at(-1)), 1.5);
}

}  // namespace
}  // namespace qarnel::testing
