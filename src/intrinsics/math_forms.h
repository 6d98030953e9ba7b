// The calling forms of the math entry points. Each macro defines the entry point `name` as a call of
// `function`, which takes its operands by value.
#pragma once

#include "qarnel/math.h"

namespace qarnel {

template <class T>
T* store(T* result, const T& value) {
  *result = value;
  return result;
}

}  // namespace qarnel

#define RETURNS_1(T, name, function) \
  T name(const T* x) { return function(*x); }
#define RETURNS_2(T, name, function) \
  T name(const T* x, const T* y) { return function(*x, *y); }
#define STORES_1(T, name, function) \
  T* name(T* result, const T* x) { return qarnel::store(result, function(*x)); }
#define STORES_2(T, name, function) \
  T* name(T* result, const T* x, const T* y) { return qarnel::store(result, function(*x, *y)); }
