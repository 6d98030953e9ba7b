// The functions of libquon.dll under the prefix quon_, which keeps them apart from the C library's.
// libquon.def exports them without it.
#pragma once

#include <cstdint>

#include "qarnel/complex.h"
#include "qarnel/real16.h"

namespace qarnel::quon {

// What the public header includes has been included above, so only its functions land in this namespace.
#define QUON(name) quon_##name
#define QUON_QUAD(name) quon_##name
#include "qarnel/quon.h"

// Exception masks. They are the flags' bits in both the x87 status word and MXCSR.
constexpr std::int32_t invalid = 1, divide_by_zero = 4, overflow = 8, underflow = 16, inexact = 32;

// Rounding modes, as the x87 control word holds them.
constexpr std::int32_t to_nearest = 0, downward = 1024, upward = 2048, toward_zero = 3072;

}  // namespace qarnel::quon
