/*
 * Reads the POSIX clocks and turns them into 100-nanosecond ticks. The local time is the current
 * UTC count sent through to_local_time, which comes back to local_calendar for the zone.
 */
#include "platform/clock.h"

#include <sys/resource.h>

#include <ctime>

namespace qarnel::platform {
namespace {

Ticks ticks(timeval time) {
  // A microsecond is exactly 10 ticks, so the sum loses nothing.
  return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
}

}  // namespace

Ticks time_since_1970() {
  return std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
}

CivilTime local_time() { return to_local_time(time_since_1970()); }

std::tm local_calendar(std::time_t since_1970) {
  std::tm calendar{};
  localtime_r(&since_1970, &calendar);
  return calendar;
}

std::optional<ProcessTimes> process_times() {
  rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) != 0) return std::nullopt;
  return ProcessTimes{ticks(usage.ru_stime), ticks(usage.ru_utime)};
}

}  // namespace qarnel::platform
