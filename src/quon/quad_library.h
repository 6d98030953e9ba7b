// libquadmath, and what it lacks.
#pragma once

#include <quadmath.h>

#include "quon/quad.h"

namespace qarnel::quon {

using ComplexQuad = __complex128;

// Exact wherever the true result is 0, ±1/2, ±1 or infinite, in every rounding mode.
Quad sindq(Quad degrees);
Quad cosdq(Quad degrees);
Quad tandq(Quad degrees);
Quad cotdq(Quad degrees);

// Exact wherever the true result is a whole number of degrees, in every rounding mode.
Quad asindq(Quad x);
Quad acosdq(Quad x);
Quad atandq(Quad x);
Quad atand2q(Quad y, Quad x);

Quad cotq(Quad x);
Quad exp10q(Quad x);
Quad powiq(Quad x, int exponent);
ComplexQuad cexp10q(ComplexQuad z);

// Correctly rounded, which sqrtq is not.
Quad rounded_sqrtq(Quad x);

// cpowq, except that small whole powers are multiplied out, so that i^2 is -1 and 0^0 is 1.
ComplexQuad complex_powq(ComplexQuad z, ComplexQuad w);

}  // namespace qarnel::quon
