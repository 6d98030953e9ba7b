// What every way of ending a program has in common.
#pragma once

#include <cstdint>

namespace qarnel {

// Never loaded by the library: a program that uses coarrays brings it along.
inline constexpr char coarray_library[] = "libzuno.dll";

// May run more than once, and from within itself. Returns the number of the last floating-point trap, or 0.
std::int32_t for__exit_handler();

}  // namespace qarnel
