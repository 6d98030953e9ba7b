/*
 * Builds threads, locks and conditions on pthreads. start_thread hands its routine and argument to
 * the new thread in a heap block, which run releases. Locks and conditions are pthread objects
 * kept inside the callers' own Lock and Condition.
 */
#include "platform/thread.h"

#include <pthread.h>

#include <ctime>

#include "platform/heap.h"

namespace qarnel::platform {
namespace {

static_assert(sizeof(Lock) >= sizeof(pthread_mutex_t) && sizeof(Condition) >= sizeof(pthread_cond_t));

struct Start {
  void (*routine)(void*);
  void* argument;
};

void* run(void* block) {
  // Copied first, so that the block can be released before the routine runs, however long that
  // takes.
  const Start start = *static_cast<Start*>(block);
  release(block);
  start.routine(start.argument);
  return nullptr;
}

// All zeros is the initial state of both.
pthread_mutex_t* as_lock(void* state) { return static_cast<pthread_mutex_t*>(state); }
pthread_cond_t* as_condition(void* state) { return static_cast<pthread_cond_t*>(state); }

}  // namespace

ThreadId current_thread() { return pthread_self(); }

bool start_thread(void (*routine)(void*), void* argument) {
  // From the heap that tests can make fail, so that they also see a thread that cannot be had.
  auto* start = static_cast<Start*>(allocate(sizeof(Start)));
  if (!start) return false;
  *start = {routine, argument};
  pthread_t thread;
  // On success the block belongs to run and must not be touched here; on failure run never starts.
  if (pthread_create(&thread, nullptr, run, start) != 0) {
    release(start);
    return false;
  }
  pthread_detach(thread);
  return true;
}

void Lock::lock() { pthread_mutex_lock(as_lock(state_)); }
bool Lock::try_lock() { return pthread_mutex_trylock(as_lock(state_)) == 0; }
void Lock::unlock() { pthread_mutex_unlock(as_lock(state_)); }

// The caller must hold the lock, and has it again on return. Wakes can be spurious, so test the
// awaited state again.
void Condition::wait(Lock& held) { pthread_cond_wait(as_condition(state_), as_lock(held.state_)); }

bool Condition::wait_for(Lock& held, unsigned milliseconds) {
  constexpr long second = 1'000'000'000;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // The deadline is absolute, and its nanoseconds must stay below a second. At 900 ms past the
  // second, a wait of 250 ms gives 1,150,000,000: one second is carried and 150,000,000 remain.
  const long nanoseconds = now.tv_nsec + milliseconds * 1'000'000L;
  const timespec deadline{now.tv_sec + nanoseconds / second, nanoseconds % second};
  return pthread_cond_timedwait(as_condition(state_), as_lock(held.state_), &deadline) == 0;
}

void Condition::wake_all() { pthread_cond_broadcast(as_condition(state_)); }

}  // namespace qarnel::platform
