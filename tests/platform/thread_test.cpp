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
  EXPECT_FALSE(changed.wait_for(lock, 1));
}

}  // namespace
}  // namespace qarnel::platform
