// Access to a caller's variables, which EQUIVALENCE and packed types can put at any address.
#pragma once

#include <cstring>

namespace qarnel {

template <class T>
T load_as(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <class T>
T load(const T* address) {
  return load_as<T>(address);
}

template <class T>
void store(void* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

}  // namespace qarnel
