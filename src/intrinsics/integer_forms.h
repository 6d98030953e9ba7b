// Defines a family of integer entry points in one row: its form, a name for each kind from the narrowest
// up, and the result in terms of the addresses x, y and z.
#pragma once

#include <cstdint>

#define UNARY(T, name, result) \
  T name(const T* x) { return result; }
#define BINARY(T, name, result) \
  T name(const T* x, const T* y) { return result; }
#define TERNARY(T, name, result) \
  T name(const T* x, const T* y, const T* z) { return result; }

#define THREE_KINDS(FORM, two, four, eight, result) \
  FORM(std::int16_t, two, result)                   \
  FORM(std::int32_t, four, result)                  \
  FORM(std::int64_t, eight, result)
#define FOUR_KINDS(FORM, one, two, four, eight, result) \
  FORM(std::int8_t, one, result)                        \
  THREE_KINDS(FORM, two, four, eight, result)
