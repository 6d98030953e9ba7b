/*
 * Runs the chosen suites and prints how their times compare with yardsticks. A Suite object
 * registers its function from its constructor, before main starts; main checks the names from the
 * command line, or takes all suites in name order, and runs them in a scratch folder. Their calls
 * to report fill the shared rows, which become a table at the end, so a suite that exits the
 * program early leaves no table. Timing goes through best_time, and the sample values and texts
 * are made once, on first use, then shared by reference.
 */
#include "bench.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

namespace qarnel::bench {
namespace {

constexpr std::size_t sample_count = 4096;
constexpr int min_runs = 5;
constexpr std::chrono::milliseconds min_duration{200};

struct Row {
  std::string work;
  double nanoseconds;
  Yardstick yardstick;
  double target;
};

std::vector<Row> rows;

// A local static, because Suite constructors in other files may run before this file's own globals
// are set up.
std::map<std::string, void (*)()>& suites() {
  static std::map<std::string, void (*)()> all;
  return all;
}

// Returns the end of the text, as to_chars writes no terminating zero. The longest result has 24
// characters: a sign, 18 for the digits and the point, and 5 for an exponent such as e-308.
char* write_scientific(char (&text)[32], double value) {
  return std::to_chars(text, std::end(text), value, std::chars_format::scientific, 16).ptr;
}

void print_time(double nanoseconds) {
  if (nanoseconds < 1e4) {
    std::printf(" %8.1f ns", nanoseconds);
  } else if (nanoseconds < 1e7) {
    std::printf(" %8.1f us", nanoseconds / 1e3);
  } else {
    std::printf(" %8.1f ms", nanoseconds / 1e6);
  }
}

void print_table() {
  int work_width = 4, name_width = 1;
  for (const Row& row : rows) {
    work_width = std::max<int>(work_width, row.work.size());
    name_width = std::max<int>(name_width, row.yardstick.name.size());
  }
  // A printed time takes 12 characters, a blank, 8 for the number and 3 for the unit, so the
  // yardstick heading spans the name and 12 more.
  std::printf("%-*s %11s  %-*s %7s %7s\n", work_width, "work", "measured", name_width + 12, "yardstick",
              "ratio", "target");
  for (const Row& row : rows) {
    const double ratio = row.nanoseconds / row.yardstick.nanoseconds;
    std::printf("%-*s", work_width, row.work.c_str());
    print_time(row.nanoseconds);
    std::printf("  %-*s", name_width, row.yardstick.name.c_str());
    print_time(row.yardstick.nanoseconds);
    std::printf(" %7.2f", ratio);
    if (row.target > 0) std::printf(" %7.2f  %s", row.target, ratio <= row.target ? "met" : "MISSED");
    std::printf("\n");
  }
}

void run_in_scratch_folder(const std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  const fs::path folder = home / "bench-files";
  // Clears what a run that ended early left behind.
  fs::remove_all(folder);
  fs::create_directory(folder);
  fs::current_path(folder);
  for (const std::string& name : names) suites().at(name)();
  // Windows does not remove a folder while it is the working folder, so leave it first.
  fs::current_path(home);
  std::error_code still_open;
  fs::remove_all(folder, still_open);
}

}  // namespace

Suite::Suite(const char* name, void (*run)()) { suites()[name] = run; }

void report(const std::string& work, double nanoseconds, const Yardstick& yardstick, double target) {
  rows.push_back({work, nanoseconds, yardstick, target});
}

double best_time(std::size_t count, const std::function<void()>& run, const std::function<void()>& prepare) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + min_duration;
  auto best = Clock::duration::max();
  // Both limits have to be passed: a run of 1 ms repeats for about 200 ms, one of 1 s runs five
  // times. Time spent in prepare counts towards the deadline but not towards best.
  for (int runs = 0; runs < min_runs || Clock::now() < deadline; ++runs) {
    if (prepare) prepare();
    const auto start = Clock::now();
    run();
    best = std::min(best, Clock::now() - start);
  }
  return std::chrono::duration<double, std::nano>(best).count() / static_cast<double>(count);
}

const std::vector<double>& sample_doubles() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> exponent(-5, 5);
    std::vector<double> made(sample_count);
    for (double& value : made) {
      // Drawing the exponent evenly gives each decade about the same share of the samples.
      value = std::pow(10.0, exponent(random));
      if (random() & 1) value = -value;
    }
    return made;
  }();
  return values;
}

const std::vector<std::string>& sample_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> made;
    char text[32];
    for (double value : sample_doubles()) made.emplace_back(text, write_scientific(text, value));
    return made;
  }();
  return texts;
}

Yardstick to_chars_time() {
  const std::vector<double>& values = sample_doubles();
  char text[32];
  return {"T", time_each(values.size(), [&](std::size_t i) { keep(write_scientific(text, values[i])); })};
}

Yardstick from_chars_time() {
  const std::vector<std::string>& texts = sample_texts();
  return {"F", time_each(texts.size(), [&](std::size_t i) {
            double value = 0;
            std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), value);
            keep(value);
          })};
}

}  // namespace qarnel::bench

int main(int argc, char** argv) {
  using namespace qarnel::bench;
  std::vector<std::string> all;
  for (const auto& suite : suites()) all.push_back(suite.first);
  const std::vector<std::string> chosen(argv + 1, argv + argc);
  for (const std::string& name : chosen) {
    if (suites().contains(name)) continue;
    std::fprintf(stderr, "There is no suite '%s'. The suites are:\n", name.c_str());
    for (const std::string& known : all) std::fprintf(stderr, "  %s\n", known.c_str());
    return 2;
  }
  run_in_scratch_folder(chosen.empty() ? all : chosen);
  print_table();
}
