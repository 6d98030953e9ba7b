#include "libfor/core/ending.h"

#include <atomic>
#include <cstdlib>
#include <utility>

#include "libfor/core/environment.h"
#include "platform/process.h"
#include "platform/thread.h"

namespace qarnel {
namespace {

// The thread that ends the process may need a unit that a waiting thread holds, so no wait is for ever.
constexpr unsigned longest_wait_ms = 30'000;

ExitHandler exit_handler;

constinit struct {
  platform::Lock lock;
  platform::Condition cancelled;
  platform::ThreadId thread = 0;
  std::int32_t status = 0;
  platform::ThreadId failing = 0;
  std::int32_t failing_status = 0;
} ending;

// With the lock held.
void await_other_thread(platform::ThreadId self) {
  while (ending.thread != 0 && ending.thread != self)
    if (!ending.cancelled.wait_for(ending.lock, longest_wait_ms)) break;
}

// What the calling thread found: the thread that had begun to end the process, if any, and its status.
struct Earlier {
  platform::ThreadId thread;
  std::int32_t status;
};

Earlier claim_ending(std::int32_t status) {
  const platform::ThreadId self = platform::current_thread();
  platform::Guard guard(ending.lock);
  await_other_thread(self);
  if (ending.thread == 0) ending.status = status;
  return {std::exchange(ending.thread, self), ending.status};
}

void run_down(std::int32_t status) {
  claim_ending(status);
  exit_handler();
}

// Once only: a breakpoint that no debugger takes is a severe error in its turn.
void offer_to_debugger() {
  static std::atomic<bool> offered;
  if (debugger_present() && !offered.exchange(true)) platform::break_into_debugger();
}

[[noreturn]] void dump_or_exit(std::int32_t status) {
  if (for_check_env_name("f77_dump_flag") || for_check_env_name("kelfort_dump_flag")) std::abort();
  std::exit(status);
}

}  // namespace

void set_exit_handler(ExitHandler handler) { exit_handler = handler; }

void end_process(std::int32_t status) {
  run_down(status);
  yield_to_severe_error();
  std::exit(status);
}

void end_after_error(std::int32_t status) {
  run_down(status);
  offer_to_debugger();
  dump_or_exit(status);
}

void end_after_traceback(std::int32_t status) {
  offer_to_debugger();
  run_down(status);
  dump_or_exit(status);
}

void begin_ending(std::int32_t status) {
  const Earlier earlier = claim_ending(status);
  if (earlier.thread == platform::current_thread()) std::exit(earlier.status);
  if (earlier.thread != 0) end_process(earlier.status);
}

void cancel_ending() {
  platform::Guard guard(ending.lock);
  ending.thread = 0;
  ending.cancelled.wake_all();
}

void yield_to_ending() {
  platform::Guard guard(ending.lock);
  await_other_thread(platform::current_thread());
}

void foretell_severe_error(std::int32_t status) {
  platform::Guard guard(ending.lock);
  if (ending.failing != 0) return;
  ending.failing = platform::current_thread();
  ending.failing_status = status;
}

void yield_to_severe_error() {
  const platform::ThreadId self = platform::current_thread();
  platform::Guard guard(ending.lock);
  if (ending.failing != 0 && (ending.thread == 0 || ending.thread == self)) {
    ending.thread = ending.failing;
    ending.status = ending.failing_status;
    ending.cancelled.wake_all();
  }
  await_other_thread(self);
}

bool debugger_present() {
  return platform::debugger_attached() || for_check_env_name("FOR__IS_DEBUGGER_PRESENT") ||
         for_check_env_name("FOR_DEBUGGER_IS_PRESENT");
}

}  // namespace qarnel
