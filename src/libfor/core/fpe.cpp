#include "libfor/core/fpe.h"

#include <atomic>

#include "libfor/core/report.h"
#include "processor/fpu.h"

namespace qarnel {
namespace {

using namespace processor;

std::atomic<std::uint32_t> settings;

// Underflow is the only trap that a program survives, and so the only one to be counted.
std::atomic<std::uint32_t> underflows;
constexpr std::int32_t trap_kinds = 5;

constexpr struct {
  std::uint32_t setting;
  std::uint32_t flag;
} traps[] = {
    {FOR_FPE_TRAP_UNDERFLOW, fp_underflow},
    {FOR_FPE_TRAP_OVERFLOW, fp_overflow},
    {FOR_FPE_TRAP_DIVIDE_BY_ZERO, fp_divide_by_zero},
    {FOR_FPE_TRAP_INVALID, fp_invalid},
    {FOR_FPE_TRAP_INEXACT, fp_inexact},
};

void apply(std::uint32_t word) {
  std::uint32_t masked = fp_all;
  for (const auto& trap : traps)
    if (word & trap.setting) masked &= ~trap.flag;
  constexpr std::uint32_t flush = mxcsr_flush_to_zero | mxcsr_denormals_are_zero;
  const bool flushes = (word & FOR_FPE_CONTINUE_UNDERFLOW) && !(word & FOR_FPE_COUNT_UNDERFLOW);

  move_x87_flags();
  const std::uint32_t kept = read_mxcsr() & ~(fp_all << mxcsr_mask_shift | flush);
  write_mxcsr(kept | masked << mxcsr_mask_shift | (flushes ? flush : 0));
  write_x87_control((read_x87_control() & ~fp_all) | masked);
}

}  // namespace

std::uint32_t count_underflow() { return ++underflows; }

void report_trap_counts() {
  if ((settings & FOR_FPE_COUNT_UNDERFLOW) && underflows != 0)
    report(Error::underflow_count, static_cast<std::int32_t>(underflows));
}

}  // namespace qarnel

using namespace qarnel;

uint32_t for_get_fpe_() { return settings; }

uint32_t for_set_fpe_(const uint32_t* word) {
  const uint32_t previous = settings.exchange(*word);
  apply(*word);
  return previous;
}

uint32_t for_enable_underflow() {
  return settings |= FOR_FPE_TRAP_UNDERFLOW | FOR_FPE_COUNT_UNDERFLOW | FOR_FPE_CONTINUE_UNDERFLOW;
}

void for_get_fpe_counts_(int32_t count, uint32_t* counts) {
  for (int32_t i = 0; i < std::min(count, trap_kinds); ++i) counts[i] = i == 0 ? underflows.load() : 0;
}
