// The process-wide floating-point settings word (for_get_fpe_, for_set_fpe_) and its trap counts.
#pragma once

#include <cstdint>

#include "qarnel/exceptions.h"

namespace qarnel {

// Returns the new count.
std::uint32_t count_underflow();

// Reports the counts that the settings word asks for.
void report_trap_counts();

}  // namespace qarnel
