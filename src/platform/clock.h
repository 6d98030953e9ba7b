// The time of day and the time that the process has used.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>

namespace qarnel::platform {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Months and days count from 1.
struct CivilTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
  int millisecond;
};

// In UTC.
Ticks time_since_1970();

// Now, in the system's zone.
CivilTime local_time();

// In the C run-time's zone, which TZ can set apart from the system's.
std::tm local_calendar(std::time_t since_1970);

inline CivilTime to_local_time(Ticks since_1970) {
  using namespace std::chrono_literals;
  const std::tm time = local_calendar(since_1970 / 1s);
  const auto millisecond = static_cast<int>(since_1970 % 1s / 1ms);
  return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour,
          time.tm_min,         time.tm_sec,     millisecond};
}

struct ProcessTimes {
  Ticks kernel;
  Ticks user;
};

std::optional<ProcessTimes> process_times();

}  // namespace qarnel::platform
