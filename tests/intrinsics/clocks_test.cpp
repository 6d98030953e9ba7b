/*
 * Checks the run-time library's date and clock routines against the C library's calendar
 * functions. The clock moves while a test reads it, so readings are made in a callback that is
 * repeated until they fall in one known second, and the expected values are computed from that
 * second. Text buffers start out full of asterisks, so a byte written too far shows in the
 * comparison. The zone test changes TZ and has to restore it for later tests.
 */
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include "support/sandbox.h"

extern "C" {
void for_date(char*, int32_t), for_time(char*, int32_t), for_date_numeric(void*), for_time_numeric(void*);
void for_idate(int16_t*, int16_t*, int16_t*), for_jdate(int32_t*, int32_t*, int32_t*),
    for_kdate(int64_t*, int64_t*, int64_t*);
void for_date_and_time(char*, int32_t, char*, int32_t, char*, int32_t, void*, int32_t);
int64_t for_system_clock_count(int32_t), for_system_clock_rate(int32_t), for_system_clock_max(int32_t);
float for_secnds(const float*);
double for_secnds_t(const double*);
void for_cpusec(float*), for_cpusec_t(double*);
int32_t MCLOCK();
}

namespace {

using namespace std::chrono;
using testing::ElementsAre;
using testing::ExitedWithCode;

int64_t microseconds_now() { return floor<microseconds>(system_clock::now().time_since_epoch()).count(); }

// Repeats the calls until they fall well inside one second, and returns that second.
template <class Calls>
std::time_t within_one_second(Calls calls) {
  // The calls must start at least 20 ms into a second and end more than 20 ms before the next, so
  // a clock slightly behind or ahead of system_clock shows the same second. A start at 5.010 s
  // gives 4 and an end at 5.012 s gives 5, so they are repeated.
  constexpr int64_t coarse_tick = 20'000;
  for (;;) {
    const int64_t second = (microseconds_now() - coarse_tick) / 1'000'000;
    calls();
    if ((microseconds_now() + coarse_tick) / 1'000'000 == second) return second;
  }
}

std::string printed(const char* format, const std::tm& time) {
  char text[32];
  std::string result(text, std::strftime(text, sizeof text, format, &time));
  for (char& c : result) c = std::toupper(c);
  return result;
}

TEST(Clocks, DateAndTimeOfDayAreCutOrPadded) {
  std::string date(13, '*'), cut = date, numeric_date = date, time = date, numeric_time = date;
  int16_t two[3];
  int32_t four[3];
  int64_t eight[3];
  const std::time_t second = within_one_second([&] {
    // A date has nine characters, so a length of 12 adds three blanks and a length of 4 cuts it
    // short.
    for_date(date.data(), 12);
    for_date(cut.data(), 4);
    for_date_numeric(numeric_date.data());
    for_time(time.data(), 9);
    for_time_numeric(numeric_time.data());
    for_idate(two, two + 1, two + 2);
    for_jdate(four, four + 1, four + 2);
    for_kdate(eight, eight + 1, eight + 2);
  });
  const std::tm now = *std::localtime(&second);
  EXPECT_EQ(date, printed("%d-%b-%y   *", now));
  EXPECT_EQ(cut, date.substr(0, 4) + "*********");
  EXPECT_EQ(numeric_date, printed("%d-%b-%y****", now));
  EXPECT_EQ(time, printed("%H:%M:%S ****", now));
  EXPECT_EQ(numeric_time, printed("%H:%M:%S*****", now));
  const auto today = ElementsAre(now.tm_mon + 1, now.tm_mday, now.tm_year % 100);
  EXPECT_THAT(two, today);
  EXPECT_THAT(four, today);
  EXPECT_THAT(eight, today);
}

// minutes is the offset east of UTC. Adding it to the UTC second lets gmtime yield the local
// fields without relying on the C library's idea of the zone.
template <class Integer>
void check_zone(const char* name, int minutes, const char* zone_text, Integer zone_value) {
  SCOPED_TRACE(name);
  qarnel::testing::set_env("TZ", name);
  tzset();
  std::string date(10, '*'), time(12, '*'), zone(7, '*');
  Integer values[8];
  const std::time_t local =
      60 * minutes + within_one_second([&] {
        // Each length is one more than its field needs (8, 10 and 5), so a blank follows the text
        // and the last asterisk survives.
        for_date_and_time(date.data(), 9, time.data(), 11, zone.data(), 6, values, sizeof(Integer));
      });
  const std::tm now = *std::gmtime(&local);
  EXPECT_EQ(date, printed("%Y%m%d *", now));
  // Adding 1000 and dropping the first digit pads the milliseconds: 7 becomes 1007, then 007.
  EXPECT_EQ(time, printed("%H%M%S.", now) + std::to_string(1000 + values[7]).substr(1) + " *");
  EXPECT_EQ(zone, zone_text);
  EXPECT_THAT(values, ElementsAre(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, zone_value, now.tm_hour,
                                  now.tm_min, now.tm_sec, testing::Lt(1000)));
}

// At any hour, one of the two far zones is on another day than UTC.
TEST(Clocks, DateAndTimeFollowsTheZone) {
  check_zone<int32_t>("UTC0", 0, "-0000 *", 0);
  check_zone<int16_t>("AAA-13:45", 825, "+1345 *", 825);
  check_zone<int64_t>("BBB11:30", -690, "-1130 *", -690);
  // An offset of one minute is reported as a blank zone and -INT64_MAX, yet the date and time
  // still follow it.
  check_zone<int64_t>("CCC0:01", -1, "      *", -INT64_MAX);

  char untouched[] = "*";
  for_date_and_time(nullptr, 0, nullptr, 0, nullptr, 0, untouched, 1);
  EXPECT_STREQ(untouched, "*");
  // The C library keeps the last zone it was told of.
  qarnel::testing::restore_env();
  tzset();
}

TEST(ClocksDeathTest, ShortArgumentsAreSevere) {
  char text[10];
  // Each case is one character below the least length, and the arguments before the short one are
  // acceptable or absent.
  EXPECT_EXIT(for_date_and_time(text, 7, text, 0, nullptr, 0, nullptr, 0), ExitedWithCode(175),
              "DATE .*LEN=7");
  EXPECT_EXIT(for_date_and_time(text, 8, text, 9, nullptr, 0, nullptr, 0), ExitedWithCode(176),
              "TIME .*LEN=9");
  EXPECT_EXIT(for_date_and_time(nullptr, 0, text, 10, text, 4, nullptr, 0), ExitedWithCode(177),
              "ZONE .*LEN=4");
}

TEST(Clocks, SystemClockWrapsAtAWholeSecond) {
  const struct {
    // The period is the number of whole seconds that fit below max: 32767 / 1000 gives 32, so at
    // second 100 a kind 2 count lies between 4000 and 4999.
    int32_t kind;
    int64_t rate, max, period;
  } kinds[] = {{2, 1000, 32767, 32}, {4, 10'000, INT32_MAX, 214748}, {8, 1'000'000, INT64_MAX, INT64_MAX}};
  for (const auto& k : kinds) {
    int64_t count = 0;
    const int64_t second = within_one_second([&] { count = for_system_clock_count(k.kind); });
    EXPECT_EQ(count / k.rate, second % k.period);
    EXPECT_EQ(for_system_clock_rate(k.kind), k.rate);
    EXPECT_EQ(for_system_clock_max(k.kind), k.max);
  }
  EXPECT_EQ(for_system_clock_count(3) | for_system_clock_rate(3) | for_system_clock_max(3), 0);
}

TEST(Clocks, SecndsTellsMidnightFromRounding) {
  double now = 0, just_ahead = 0, yesterday = 0;
  float single = 0;
  const std::time_t second = within_one_second([&] {
    const double zero = 0;
    const float minus_five = -5;
    // All four readings must see the same millisecond.
    do {
      now = for_secnds_t(&zero);
      // A start 0.05 s ahead counts as rounding and gives 0, while one 10 s ahead is taken as
      // yesterday's: 86400 - 10 = 86390.
      const double starts[] = {now + 0.05, now + 10};
      just_ahead = for_secnds_t(starts);
      yesterday = for_secnds_t(starts + 1);
      single = for_secnds(&minus_five);
    } while (for_secnds_t(&zero) != now);
  });
  const std::tm local = *std::localtime(&second);
  EXPECT_EQ(std::floor(now), local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  EXPECT_EQ(just_ahead, 0);
  EXPECT_NEAR(yesterday, 86390, 1e-6);
  EXPECT_NEAR(single, now + 5, 0.01);
}

TEST(Clocks, ProcessorTimeIncludesUserTime) {
  int32_t user = 0;
  while (user < 30) user = MCLOCK();
  float single = 0;
  double total = 0;
  for_cpusec(&single);
  for_cpusec_t(&total);
  // The total is read after MCLOCK, whose milliseconds it must therefore reach or exceed.
  EXPECT_GE(total, user / 1000.0);
  EXPECT_LT(total, 10);
  EXPECT_NEAR(single, total, 0.1);
}

}  // namespace
