/*
 * Converts an instant after 2038 to local calendar time, once in UTC and once in a zone 13 h 45
 * min east of it, where 23:59:58 on 29 February becomes 13:44:58 on 1 March.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/sandbox.h"

namespace qarnel::platform {
namespace {

using namespace std::chrono_literals;

// Seconds since 1970 outgrow 31 bits in 2038; the calendar must not wrap round then.
TEST(Clock, DatesGoOnPastTheYear2038) {
  // POSIX zone strings count westward, so the minus sign means ahead of UTC.
  const struct {
    const char* zone;
    CivilTime expected;
  } cases[] = {{"UTC0", {2040, 2, 29, 23, 59, 58, 765}}, {"AAA-13:45", {2040, 3, 1, 13, 44, 58, 765}}};
  // 2040-02-29 23:59:58.765 UTC
  const Ticks instant =
      (std::chrono::sys_days(std::chrono::year(2040) / 2 / 29).time_since_epoch() + 24h - 2s + 765ms);
  for (const auto& [zone, expected] : cases) {
    testing::set_env("TZ", zone);
    // Makes the C library take up the new TZ.
    tzset();
    const CivilTime time = to_local_time(instant);
    EXPECT_EQ(
        (std::array{time.year, time.month, time.day, time.hour, time.minute, time.second, time.millisecond}),
        (std::array{expected.year, expected.month, expected.day, expected.hour, expected.minute,
                    expected.second, expected.millisecond}))
        << zone;
  }
}

}  // namespace
}  // namespace qarnel::platform
