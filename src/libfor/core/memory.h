// Owners for memory from for__get_vm. Nothing here aborts: exhaustion is a null pointer or error 41.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "libfor/core/error.h"
#include "qarnel/memory.h"

namespace qarnel {

template <class T, class... Arguments>
T* create(Arguments&&... arguments) {
  void* block = nullptr;
  if (for__get_vm(sizeof(T), 0, &block) != 0) return nullptr;
  return new (block) T(std::forward<Arguments>(arguments)...);
}

template <class T>
void destroy(T* object) {
  if (!object) return;
  object->~T();
  for__free_vm(object);
}

struct Destroy {
  template <class T>
  void operator()(T* object) const {
    destroy(object);
  }
};

template <class T>
using Owned = std::unique_ptr<T, Destroy>;

// A growing array of plain values. The first `Inline` of them need no heap.
template <class T, std::size_t Inline = 0>
class Vector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // Written out, so that value-initialising a Vector does not clear its inline storage.
  Vector() {}
  ~Vector() { reset(); }
  Vector(const Vector&) = delete;
  Vector& operator=(const Vector&) = delete;

  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  const T* begin() const { return data_; }
  T* end() { return data_ + size_; }
  const T* end() const { return data_ + size_; }
  T& operator[](std::size_t index) { return data_[index]; }
  const T& operator[](std::size_t index) const { return data_[index]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  // A failure leaves the contents as they were.
  Error reserve(std::size_t count) { return count <= capacity_ ? Error::none : grow(count); }

  // New elements are not initialised.
  Error resize(std::size_t count) {
    if (Error e = reserve(count); failed(e)) return e;
    size_ = count;
    return Error::none;
  }

  Error append(std::span<const T> values) {
    if (Error e = reserve(size_ + values.size()); failed(e)) return e;
    std::copy(values.begin(), values.end(), end());
    size_ += values.size();
    return Error::none;
  }

  Error push_back(T value) { return append({&value, 1}); }
  // Takes in elements that were stored within the capacity.
  void extend_to(std::size_t count) { size_ = std::max(size_, count); }
  void truncate(std::size_t count) { size_ = std::min(size_, count); }
  void clear() { size_ = 0; }

  // Empties the array and gives its memory back.
  void reset() {
    if (on_heap()) for__free_vm(data_);
    data_ = reinterpret_cast<T*>(inline_);
    size_ = 0;
    capacity_ = Inline;
  }

 private:
  bool on_heap() const { return capacity_ > Inline; }

  [[gnu::noinline]] Error grow(std::size_t count) {
    count = std::max({count, 2 * capacity_, std::size_t{16}});
    if (count > PTRDIFF_MAX / sizeof(T)) return Error::no_memory;
    void* block = on_heap() ? data_ : nullptr;
    const auto bytes = [](std::size_t elements) { return static_cast<std::int64_t>(elements * sizeof(T)); };
    if (for__realloc_vm(bytes(count), &block, on_heap() ? bytes(capacity_) : 0) != 0) return Error::no_memory;
    if (!on_heap()) std::memcpy(block, data_, size_ * sizeof(T));
    data_ = static_cast<T*>(block);
    capacity_ = count;
    return Error::none;
  }

  T* data_ = reinterpret_cast<T*>(inline_);
  std::size_t size_ = 0;
  std::size_t capacity_ = Inline;
  alignas(T) std::byte inline_[std::max(Inline * sizeof(T), std::size_t{1})];
};

template <std::size_t Inline>
std::string_view view(const Vector<char, Inline>& text) {
  return {text.data(), text.size()};
}

}  // namespace qarnel
