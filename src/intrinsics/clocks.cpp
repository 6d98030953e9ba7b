/*
 * Answers the date, time and clock intrinsics from the platform's clocks. Calendar requests break
 * the time into a CivilTime, then either format it with Stamp or store its fields as integers of
 * the caller's kind. The system clock, the seconds since a start time and the processor time are
 * each scaled to the unit their entry points return. for_date_and_time derives everything from one
 * instant, so its texts, values and zone agree.
 */
#include "qarnel/clocks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string_view>

#include "libfor/core/report.h"
#include "libfor/core/unaligned.h"
#include "platform/clock.h"
#include "qarnel/characters.h"

using namespace qarnel;
using namespace std::chrono_literals;
using platform::CivilTime;

namespace {

constexpr std::string_view month_names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

constexpr int32_t numeric_date_length = 9;
constexpr int32_t numeric_time_length = 8;

// Builds one of the short texts of fixed form.
class Stamp {
 public:
  // Nothing checks the room, so a stamp must stay within the 16 bytes of buffer_. The longest one
  // built here, a time with milliseconds, takes 10.
  Stamp& text(std::string_view characters) {
    size_ += characters.copy(buffer_ + size_, characters.size());
    return *this;
  }

  // The last `count` digits of the value.
  Stamp& digits(int value, int count = 2) {
    // Fills from the right and drops higher digits, so 2024 with a count of 2 gives "24". The
    // value must not be negative.
    for (int i = count; i-- > 0; value /= 10) buffer_[size_ + i] = static_cast<char>('0' + value % 10);
    size_ += count;
    return *this;
  }

  // A short variable cuts the stamp off, and a long one is padded with blanks.
  void assign_to(char* variable, int32_t length) const {
    for_cpystr(variable, length, buffer_, size_, false);
  }

  // A null variable is one the caller did not ask for. One that is too short is reported and left
  // as it was.
  void assign_whole_to(char* variable, int32_t length, Error too_short) const {
    if (!variable) return;
    if (length < size_) return report(too_short, length);
    assign_to(variable, length);
  }

 private:
  char buffer_[16];
  int64_t size_ = 0;
};

template <class Integer>
void store_date(Integer* month, Integer* day, Integer* year) {
  const CivilTime now = platform::local_time();
  store<Integer>(month, now.month);
  store<Integer>(day, now.day);
  store<Integer>(year, now.year % 100);
}

std::chrono::seconds time_of_day(const CivilTime& time) {
  return time.hour * 1h + time.minute * 1min + time.second * 1s;
}

// No zone is one minute behind UTC.
constexpr int unknown_zone = -1;

int minutes_ahead_of_utc(const CivilTime& local, platform::Ticks since_1970) {
  const std::chrono::sys_days day = std::chrono::year(local.year) / local.month / local.day;
  const auto ahead = day.time_since_epoch() + time_of_day(local) - since_1970;
  return static_cast<int>(std::chrono::round<std::chrono::minutes>(ahead).count());
}

Stamp zone_stamp(int minutes) {
  if (minutes == unknown_zone) return Stamp().text("     ");
  // The sign is written separately, so the digits come from the absolute value: 330 gives "+0530"
  // and -210 gives "-0330".
  return Stamp().text(minutes > 0 ? "+" : "-").digits(std::abs(minutes) / 60).digits(std::abs(minutes) % 60);
}

template <class Integer>
void store_values(void* values, const CivilTime& now, int zone) {
  // An unknown zone is stored as the negated largest value of the kind, -32767 for 16 bits.
  const int64_t zone_value = zone == unknown_zone ? -std::numeric_limits<Integer>::max() : zone;
  // The order is the layout that the caller sees in its array.
  const int64_t fields[] = {now.year, now.month,  now.day,    zone_value,
                            now.hour, now.minute, now.second, now.millisecond};
  auto* next = static_cast<Integer*>(values);
  for (const int64_t field : fields) store<Integer>(next++, field);
}

struct SystemClock {
  int64_t rate;
  int64_t max;
};

// The kind is the size of the integer in bytes. The rate is in counts a second, and a rate of 0
// marks a kind without a clock.
SystemClock system_clock(int32_t kind) {
  switch (kind) {
    case sizeof(int16_t): return {1'000, INT16_MAX};
    case sizeof(int32_t): return {10'000, INT32_MAX};
    case sizeof(int64_t): return {1'000'000, INT64_MAX};
    default: return {0, 0};
  }
}

template <class Real>
Real seconds_since(Real start) {
  // A start time that was rounded up lies just ahead; it does not mean that midnight has passed.
  constexpr Real least_zero = -0.1;
  constexpr Real greatest_zero = 1e-7;
  constexpr Real day = std::chrono::seconds(24h).count();

  const CivilTime now = platform::local_time();
  const Real fraction = now.millisecond > 1 ? static_cast<Real>(now.millisecond) / 1000 : 0;
  // The start is in seconds since midnight. If it was 86390 and the time is now 5 seconds past
  // midnight, this gives -86385, and adding a day makes it 15.
  const Real elapsed = static_cast<Real>(time_of_day(now).count()) - start + fraction;
  if (elapsed > least_zero && elapsed < greatest_zero) return 0;
  return elapsed < 0 ? elapsed + day : elapsed;
}

double processor_seconds() {
  const std::optional<platform::ProcessTimes> times = platform::process_times();
  // Without process times the C library's clock stands in.
  if (!times) return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
  return std::chrono::duration<double>(times->kernel + times->user).count();
}

}  // namespace

// Gives a text such as 05-MAR-24, nine characters, which is the length that for_date_numeric
// passes on.
void for_date(char* text, int32_t length) {
  const CivilTime now = platform::local_time();
  Stamp()
      .digits(now.day)
      .text("-")
      .text(month_names[now.month - 1])
      .text("-")
      .digits(now.year)
      .assign_to(text, length);
}

void for_time(char* text, int32_t length) {
  const CivilTime now = platform::local_time();
  Stamp().digits(now.hour).text(":").digits(now.minute).text(":").digits(now.second).assign_to(text, length);
}

// No length comes with these variables, so they must have room for 9 and 8 characters.
void for_date_numeric(void* variable) { for_date(static_cast<char*>(variable), numeric_date_length); }
void for_time_numeric(void* variable) { for_time(static_cast<char*>(variable), numeric_time_length); }

void for_idate(int16_t* month, int16_t* day, int16_t* year) { store_date(month, day, year); }
void for_jdate(int32_t* month, int32_t* day, int32_t* year) { store_date(month, day, year); }
void for_kdate(int64_t* month, int64_t* day, int64_t* year) { store_date(month, day, year); }

void for_date_and_time(char* date, int32_t date_length, char* time, int32_t time_length, char* zone,
                       int32_t zone_length, void* values, int32_t values_kind) {
  // The clock is read once. A second reading could fall on the other side of a second or of
  // midnight, and the zone would be wrong.
  const platform::Ticks instant = platform::time_since_1970();
  const CivilTime now = platform::to_local_time(instant);
  const int zone_minutes = minutes_ahead_of_utc(now, instant);

  const Stamp today = Stamp().digits(now.year, 4).digits(now.month).digits(now.day);
  const Stamp clock =
      Stamp().digits(now.hour).digits(now.minute).digits(now.second).text(".").digits(now.millisecond, 3);
  today.assign_whole_to(date, date_length, Error::date_too_short);
  clock.assign_whole_to(time, time_length, Error::time_too_short);
  zone_stamp(zone_minutes).assign_whole_to(zone, zone_length, Error::zone_too_short);

  if (!values) return;
  // The values must have room for eight integers of this kind; with another kind nothing is
  // stored.
  if (values_kind == sizeof(int16_t)) store_values<int16_t>(values, now, zone_minutes);
  if (values_kind == sizeof(int32_t)) store_values<int32_t>(values, now, zone_minutes);
  if (values_kind == sizeof(int64_t)) store_values<int64_t>(values, now, zone_minutes);
}

int64_t for_system_clock_count(int32_t kind) {
  const auto [rate, max] = system_clock(kind);
  // Keeps an unsupported kind from dividing by 0 below.
  if (rate == 0) return 0;
  const int64_t count = platform::time_since_1970() / (platform::Ticks(1s) / rate);
  // The count wraps after a whole number of seconds. For kind 2 the modulus is 32767 - 767 =
  // 32000, so it runs from 0 to 31999 and starts again every 32 seconds.
  return count % (max - max % rate);
}

int64_t for_system_clock_rate(int32_t kind) { return system_clock(kind).rate; }
int64_t for_system_clock_max(int32_t kind) { return system_clock(kind).max; }

float for_secnds(const float* since) { return seconds_since(load(since)); }
double for_secnds_t(const double* since) { return seconds_since(load(since)); }

void for_cpusec(float* seconds) { store(seconds, static_cast<float>(processor_seconds())); }
void for_cpusec_t(double* seconds) { store(seconds, processor_seconds()); }

// Counts user time only, in milliseconds, held at INT32_MAX rather than wrapping; -1 means that
// the times are not available.
int32_t MCLOCK() {
  const std::optional<platform::ProcessTimes> times = platform::process_times();
  return times ? static_cast<int32_t>(std::min<int64_t>(times->user / 1ms, INT32_MAX)) : -1;
}
