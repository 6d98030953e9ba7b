// Failures on demand, for tests of the host build.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qarnel::platform {

class Fault {
 public:
  // Makes the nth call from now fail, once; 0 disarms.
  void arm(long nth) { countdown_ = nth; }
  // True while the failure has yet to happen.
  bool armed() const { return countdown_ > 0; }
  long calls() const { return calls_; }

  bool strikes() {
    ++calls_;
    return countdown_ > 0 && --countdown_ == 0;
  }

 private:
  std::atomic<long> countdown_ = 0;
  std::atomic<long> calls_ = 0;
};

// The sanitizers end the process on a request that a real heap would only refuse.
inline constexpr std::size_t largest_allocation = std::size_t{1} << 30;

inline Fault allocation_fault;
inline Fault file_fault;

// A write takes no more than this, as one to a pipe or a filling disk may.
inline std::atomic<std::size_t> longest_write = SIZE_MAX;

}  // namespace qarnel::platform
