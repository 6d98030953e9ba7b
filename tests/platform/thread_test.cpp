#include "platform/thread.h"

#include <gtest/gtest.h>

namespace qarnel::platform {
namespace {

TEST(Threads, WorkersCountUnderALockAndWakeTheirStarter) {
  static Lock lock;
  static Condition changed;
  static int count = 0;
  const auto work = [](void*) {
    for (int i = 0; i < 1000; ++i) {
      Guard guard(lock);
      ++count;
      changed.wake_all();
    }
  };
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(start_thread(work, nullptr));

  Guard guard(lock);
  while (count < 4000) changed.wait(lock);
  // Nothing wakes it any more, but a wait may still end without cause, as it does under Wine while the
  // workers exit.
  bool timed_out = false;
  for (int i = 0; i < 100 && !timed_out; ++i) timed_out = !changed.wait_for(lock, 1);
  EXPECT_TRUE(timed_out);
}

}  // namespace
}  // namespace qarnel::platform
