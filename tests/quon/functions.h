// The math library's functions, and their types for tables of cases.
#pragma once

#include "quon/quon.h"

namespace qarnel::quon {

template <class T>
using Unary = T(T);
template <class T>
using Binary = T(T, T);

}  // namespace qarnel::quon
