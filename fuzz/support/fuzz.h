// What a fuzz target needs: the entry that it defines, a way to take its input apart, and a check.
// A target runs in a working folder of its own, where it may leave files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace qarnel::fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  // Bytes beyond the end of the input are zeros.
  template <class T>
  T take() {
    T value{};
    const std::string_view bytes = take_text(sizeof(T));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(&value));
    return value;
  }

  std::string_view take_text(std::size_t at_most) {
    const std::string_view text = rest_.substr(0, at_most);
    rest_.remove_prefix(text.size());
    return text;
  }

  // It ends where the input's heap block does, so reading beyond it is caught.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "does not hold: %s\n", what);
  std::abort();
}

}  // namespace qarnel::fuzz
