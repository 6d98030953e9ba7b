#include "platform/thread.h"

#include <windows.h>

#include <cstdlib>

namespace qarnel::platform {
namespace {

struct Start {
  void (*routine)(void*);
  void* argument;
  HMODULE library;
};

DWORD WINAPI run(void* block) {
  const Start start = *static_cast<Start*>(block);
  std::free(block);
  start.routine(start.argument);
  FreeLibraryAndExitThread(start.library, 0);
}

SRWLOCK* as_lock(void* state) { return static_cast<SRWLOCK*>(state); }
CONDITION_VARIABLE* as_condition(void* state) { return static_cast<CONDITION_VARIABLE*>(state); }

}  // namespace

ThreadId current_thread() { return GetCurrentThreadId(); }

bool start_thread(void (*routine)(void*), void* argument) {
  auto* start = static_cast<Start*>(std::malloc(sizeof(Start)));
  if (!start) return false;
  *start = {routine, argument, nullptr};
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const char*>(run),
                     &start->library);
  HANDLE thread = CreateThread(nullptr, 0, run, start, 0, nullptr);
  if (!thread) {
    FreeLibrary(start->library);
    std::free(start);
    return false;
  }
  CloseHandle(thread);
  return true;
}

void Lock::lock() { AcquireSRWLockExclusive(as_lock(state_)); }
bool Lock::try_lock() { return TryAcquireSRWLockExclusive(as_lock(state_)); }
void Lock::unlock() { ReleaseSRWLockExclusive(as_lock(state_)); }

void Condition::wait(Lock& held) { wait_for(held, INFINITE); }

bool Condition::wait_for(Lock& held, unsigned milliseconds) {
  return SleepConditionVariableSRW(as_condition(state_), as_lock(held.state_), milliseconds, 0);
}

void Condition::wake_all() { WakeAllConditionVariable(as_condition(state_)); }

}  // namespace qarnel::platform
