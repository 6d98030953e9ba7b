// REAL(16) values to compute with. The compiler takes a Quad to be 16-aligned and a caller's data may
// not be, so entry points speak of for_real16 and cross over here.
#pragma once

#include <bit>

#include "qarnel/real16.h"

namespace qarnel {

using Quad = __float128;

inline Quad unpack(const for_real16& x) { return std::bit_cast<Quad>(x); }
inline for_real16 pack(Quad x) { return std::bit_cast<for_real16>(x); }

}  // namespace qarnel
