// Threads and what they wait on.
#pragma once

#include <cstdint>

namespace qarnel::platform {

// Never 0, and unique among the threads that are alive.
using ThreadId = std::uintptr_t;
ThreadId current_thread();

// Runs routine(argument) on a new thread that nobody joins, and that keeps the library loaded. False when the
// system has none to give.
bool start_thread(void (*routine)(void*), void* argument);

// Not recursive. A Lock needs neither set-up nor tear-down, so a global one works before start-up and
// after the exit handler.
class Lock {
 public:
  void lock();
  bool try_lock();
  void unlock();

 private:
  friend class Condition;
  std::uint64_t state_[5]{};
};

// As free of set-up as a Lock. A wait can end without cause: test the condition in a loop.
class Condition {
 public:
  void wait(Lock& held);
  // False when the time ran out.
  bool wait_for(Lock& held, unsigned milliseconds);
  void wake_all();

 private:
  std::uint64_t state_[6]{};
};

class Guard {
 public:
  explicit Guard(Lock& lock) : lock_(lock) { lock_.lock(); }
  ~Guard() { lock_.unlock(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  Lock& lock_;
};

}  // namespace qarnel::platform
