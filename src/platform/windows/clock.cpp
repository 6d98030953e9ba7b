#include "platform/clock.h"

#include <windows.h>

#include <bit>
#include <ctime>

namespace qarnel::platform {
namespace {

Ticks ticks(FILETIME time) { return Ticks(std::bit_cast<std::int64_t>(time)); }

}  // namespace

Ticks time_since_1970() {
  constexpr Ticks from_1601_to_1970(116'444'736'000'000'000);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return ticks(now) - from_1601_to_1970;
}

CivilTime local_time() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

std::tm local_calendar(std::time_t since_1970) {
  std::tm calendar{};
  localtime_s(&calendar, &since_1970);
  return calendar;
}

std::optional<ProcessTimes> process_times() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return std::nullopt;
  return ProcessTimes{ticks(kernel), ticks(user)};
}

}  // namespace qarnel::platform
