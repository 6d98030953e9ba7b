// Unformatted transfers against the plain system calls and C streams that a program could use instead.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "bench.h"
#include "support/unit.h"

// Last, because of its macros.
#include <windows.h>

namespace qarnel::bench {
namespace {

using testing::Items;
using testing::Unit;

// One request moves 16,384 doubles, so an array of 64 MB takes 512 of them. The size of the array
// has to be a multiple of this, or the last request runs past its end.
constexpr DWORD request_size = 128 * 1024;

// Exits rather than returns, so a failure ends the whole benchmark before the table is printed.
void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "does not hold: %s\n", what);
  std::exit(1);
}

// STATUS=NEW needs the file to be absent, so whoever opens it has to delete it before the next
// open.
void open(Unit& unit, const std::string& specifiers) {
  require(unit.open("FILE=unit STATUS=NEW FORM=UNFORMATTED " + specifiers) == 0, "the file opens");
}

// ENDFILE at the start of the file cuts off all that follows.
void empty_file(Unit& unit) {
  unit.rewind();
  require(unit.endfile() == 0, "the file is emptied");
}

// Writing to an empty file, and reading from its start.
struct Times {
  double write;
  double read;
};

Times plain_requests(std::vector<double>& values) {
  HANDLE file = CreateFileA("plain", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  const auto rewind = [&] { SetFilePointer(file, 0, nullptr, FILE_BEGIN); };
  const auto transfer = [&](auto call) {
    DWORD count;
    for (std::size_t at = 0; at < values.size(); at += request_size / sizeof(double))
      require(call(file, &values[at], request_size, &count, nullptr), "a plain request succeeds");
  };
  const auto empty = [&] {
    rewind();
    SetEndOfFile(file);
  };
  const Times times{best_time(
                        1, [&] { transfer(WriteFile); }, empty),
                    best_time(
                        1, [&] { transfer(ReadFile); }, rewind)};
  CloseHandle(file);
  return times;
}

// Each of the statements transfers `items` as one record.
Times statements(const std::string& specifiers, const Items& items, std::size_t count) {
  Unit unit(10);
  open(unit, specifiers);
  const auto transfer = [&](auto entry) {
    for (std::size_t i = 0; i < count; ++i)
      require(entry(&unit.state, unit.number, 0, items.codes(), items.args()) == 0, "a statement succeeds");
    // Inside the timing, so that data still in the unit's buffer counts as part of the cost.
    unit.flush();
  };
  const Times times{best_time(
                        count, [&] { transfer(for_write_seq); }, [&] { empty_file(unit); }),
                    best_time(
                        count, [&] { transfer(for_read_seq); }, [&] { unit.rewind(); })};
  unit.close("DISPOSE=DELETE");
  return times;
}

// A length word, a value and a length word.
Times stream_calls(std::size_t count) {
  std::FILE* file = nullptr;
  const auto create = [&] {
    file = file ? std::freopen("stream", "w+b", file) : std::fopen("stream", "w+b");
  };
  const auto transfer = [&](auto call) {
    std::int32_t length = 8;
    double value = 1;
    for (std::size_t i = 0; i < count; ++i) {
      call(&length, sizeof length, 1, file);
      call(&value, sizeof value, 1, file);
      call(&length, sizeof length, 1, file);
    }
    std::fflush(file);
  };
  const Times times{best_time(
                        count, [&] { transfer(std::fwrite); }, create),
                    best_time(
                        count, [&] { transfer(std::fread); }, [&] { std::rewind(file); })};
  std::fclose(file);
  return times;
}

void report_both(const std::string& work, Times times, const Yardstick& write, const Yardstick& read,
                 double target) {
  report("WRITE " + work, times.write, write, target);
  report("READ " + work, times.read, read, target);
}

void measure_array() {
  std::vector<double> values((64 << 20) / sizeof(double));
  std::iota(values.begin(), values.end(), 0.5);
  const auto measure = [&](const std::string& specifiers, double target) {
    const Times plain = plain_requests(values);
    report_both("64 MB array " + specifiers, statements(specifiers, Items().array(values), 1),
                {"WriteFile", plain.write}, {"ReadFile", plain.read}, target);
  };
  // Targets are ratios of times: 1 / 0.9 asks for 90% of the speed of WriteFile and ReadFile, 1 /
  // 0.5 for half.
  measure("", 1 / 0.9);
  measure("CONVERT=BIG_ENDIAN", 1 / 0.5);
  measure("RECORDTYPE=SEGMENTED", 0);
}

void measure_small_records() {
  constexpr std::size_t count = 100000;
  double value = 1;
  const Times plain = stream_calls(count);
  report_both("one REAL(8), buffered", statements("BUFFERED=YES", Items().variable(value), count),
              {"3 fwrite", plain.write}, {"3 fread", plain.read}, 1);
}

std::int32_t word_at(std::FILE* file, std::int64_t offset) {
  std::int32_t word = 0;
  // The offsets pass 2 GiB, which the 32-bit long of fseek on Windows cannot express.
  _fseeki64(file, offset, SEEK_SET);
  std::fread(&word, sizeof word, 1, file);
  return word;
}

// Too large for the tests, so its framing is checked here. The record is one array many times over.
void measure_record_of_two_subrecords() {
  constexpr std::int64_t repeats = 33;
  constexpr std::int64_t array_size = 64 << 20;
  // With its two length words, 4 bytes each, the first subrecord takes 2,147,483,647 bytes. Of the
  // 2,214,592,512 bytes of data, 67,108,873 are left for the second.
  constexpr std::int64_t first = 2147483639;
  constexpr std::int64_t second = repeats * array_size - first;
  std::vector<double> values(array_size / sizeof(double));
  std::iota(values.begin(), values.end(), 0.5);
  const std::vector<double> original = values;
  const Times plain = plain_requests(values);
  Items items;
  for (int i = 0; i < repeats; ++i) items.array(values);

  Unit unit(10);
  open(unit, "");
  const auto write = [&] { require(unit.write(items) == 0, "the record is written"); };
  const auto read = [&] { require(unit.read(items) == 0, "the record is read"); };
  // The empty record takes 8 bytes, two length words, so the long record starts at offset 8 and
  // BACKSPACE has to stop there rather than at the start of the file.
  const auto write_short_record = [&] {
    empty_file(unit);
    unit.write(Items());
  };
  const auto backspace = [&] {
    // Zeros make sure that the final comparison sees what was read and not what was written.
    std::ranges::fill(values, 0);
    require(unit.backspace() == 0, "the record is backspaced");
  };
  // Dividing by 33 gives the time for 64 MB, as the plain requests have it. Writing runs first and
  // leaves the unit behind the record, where the backspace expects it.
  report_both("a record of 33 x 64 MB",
              {best_time(repeats, write, write_short_record), best_time(repeats, read, backspace)},
              {"WriteFile", plain.write}, {"ReadFile", plain.read}, 0);
  require(values == original && unit.eof() != 0, "the record comes back whole");
  unit.close();

  std::FILE* file = std::fopen("unit", "rb");
  // The words at 8 and 12 + first enclose the first subrecord, those at 16 + first and 20 + first
  // + second the second. A minus sign on the leading word tells that a subrecord follows, on the
  // trailing word that one precedes.
  require(word_at(file, 8) == -first && word_at(file, 12 + first) == first &&
              word_at(file, 16 + first) == second && word_at(file, 20 + first + second) == -second,
          "the subrecords have their length words");
  std::fclose(file);
  std::remove("unit");
}

const Suite suite("unformatted", [] {
  measure_array();
  measure_small_records();
});

// A suite of its own, so it can be left out by naming others; main runs it too when no name is
// given.
const Suite huge_suite("huge-record", measure_record_of_two_subrecords);

}  // namespace
}  // namespace qarnel::bench
