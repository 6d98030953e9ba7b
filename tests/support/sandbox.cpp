#include "support/sandbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "qarnel/diagnostics.h"
#include "support/unit.h"

namespace qarnel::testing {

namespace fs = std::filesystem;

namespace {

// A test starts where a program does: with no unit connected but those connected at start-up, which stay
// as the test left them, and with no I/O error to tell of.
void close_what_the_test_left() {
  const Specifiers none;
  for (const std::int32_t number : named_units().take()) {
    const bool preconnected = (FOR_UNIT_INTERNAL <= number && number <= 0) || number == 5 || number == 6;
    for_io_state state{};
    if (!preconnected) for_close(&state, number, FOR_FLAG_ERR, none.items.codes(), none.items.args());
  }
  for_errsns(nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

Sandbox::Sandbox() : previous_(fs::current_path()) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  folder_ = previous_ / "sandbox" / std::to_string(std::hash<std::string>{}(name));
  // A death test may start the program again, and run the test from its beginning.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) fs::remove_all(folder_);
  fs::create_directories(folder_);
  fs::current_path(folder_);
}

Sandbox::~Sandbox() {
  // Before the folder goes, so that its files are no longer open.
  close_what_the_test_left();
  fs::current_path(previous_);
  std::error_code still_open;
  fs::remove_all(folder_, still_open);
}

std::string read_file(const std::string& name) {
  std::ostringstream bytes;
  bytes << std::ifstream(name, std::ios::binary).rdbuf();
  return bytes.str();
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

bool file_exists(const std::string& name) { return fs::exists(name); }

void redirect(std::FILE* stream, const char* name, const char* mode) {
  std::FILE* const file = std::fopen(name, mode ? mode : stream == stdin ? "rb" : "wb");
  std::fflush(stream);
  // The C run-time of Windows passes the change on to the standard handle.
  dup2(fileno(file), fileno(stream));
  std::fclose(file);
}

int binary_pipe(int (&ends)[2]) {
#ifdef _WIN32
  return _pipe(ends, 4096, _O_BINARY);
#else
  return pipe(ends);
#endif
}

namespace {

void put_env(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  value ? setenv(name, value, 1) : unsetenv(name);
#endif
}

// What each change replaced, the latest last.
std::vector<std::pair<std::string, std::optional<std::string>>> replaced;

}  // namespace

void set_env(const char* name, const char* value) {
  const char* const previous = std::getenv(name);
  replaced.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
  put_env(name, value);
}

void restore_env() {
  for (; !replaced.empty(); replaced.pop_back()) {
    const auto& [name, previous] = replaced.back();
    put_env(name.c_str(), previous ? previous->c_str() : nullptr);
  }
}

}  // namespace qarnel::testing
