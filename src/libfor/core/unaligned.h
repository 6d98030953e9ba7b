// Access to a caller's variables, which EQUIVALENCE and packed types can put at any address.
#pragma once

#include <cstdint>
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

// A memcpy that makes no call for the sizes of most scalars.
inline void copy_data(char* to, const char* from, std::size_t size) {
  if (size == sizeof(std::int64_t)) return store(to, load_as<std::int64_t>(from));
  if (size == sizeof(std::int32_t)) return store(to, load_as<std::int32_t>(from));
  if (size != 0) std::memcpy(to, from, size);
}

}  // namespace qarnel
