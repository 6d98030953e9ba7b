// An output statement as a row of a table. It is run with its items spread over its calls in several ways,
// and each way must give the same status and the same bytes.
#pragma once

#include <complex>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "support/internal_unit.h"
#include "support/sandbox.h"

namespace qarnel::testing {

constexpr for_stmt_flags standard = FOR_FLAG_STANDARD_STYLE;
constexpr const char* list_directed = nullptr;

// NOLINTBEGIN(google-explicit-constructor)
struct Item {
  template <class T>
  Item(T constant, int type = type_code_of<T>()) : add([=](Items& items) { items.value(constant, type); }) {}
  Item(bool truth) : add([=](Items& items) { items.logical(truth); }) {}
  Item(const char* text) : Item(std::string(text)) {}
  Item(const std::string& text) : add([=](Items& items) { items.text(text); }) {}
  template <class T>
  Item(std::vector<T> array) : add([=](Items& items) { items.array(array); }) {}

  std::function<void(Items&)> add;
};
// NOLINTEND(google-explicit-constructor)

inline const Item empty_array = std::vector<int>();

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

struct Output {
  const char* format;
  std::vector<Item> items;
  std::string expected;
  int status = 0;
  std::source_location place = std::source_location::current();
};

// `run` gets the calls of the statement, the first of which begins with `prefix`.
template <class Run>
void for_each_split(const Output& output, const Items& prefix, Run run) {
  // A bit ends a call before the item of its number.
  for (const unsigned cuts : {0U, ~0U, 0x5555U, 0xAAAAU}) {
    const ::testing::ScopedTrace trace(output.place.file_name(), static_cast<int>(output.place.line()), cuts);
    std::vector<Items> calls{prefix};
    for (std::size_t i = 0; i <= output.items.size(); ++i) {
      if (cuts >> i & 1) {
        calls.back().more();
        calls.emplace_back();
      }
      if (i < output.items.size()) output.items[i].add(calls.back());
    }
    run(calls);
    if (::testing::Test::HasFailure()) return;
  }
}

// Makes every item call, as compiled code without an error branch does, and returns the first failure.
template <class AnyUnit>
int run_calls(AnyUnit& unit, const char* format, const std::vector<Items>& calls) {
  const auto item_call = unit.number == FOR_UNIT_INTERNAL
                             ? (format ? for_write_int_fmt_xmit : for_write_int_lis_xmit)
                             : (format ? for_write_seq_fmt_xmit : for_write_seq_lis_xmit);
  int status = format ? unit.write(format, calls[0]) : unit.write_list(calls[0]);
  for (std::size_t i = 1; i < calls.size(); ++i)
    status |= item_call(&unit.state, calls[i].codes(), calls[i].args());
  EXPECT_EQ(unit.state.running, nullptr);
  return status;
}

// Each statement writes a file of its own, opened with `specifiers`.
inline void check_files(const std::string& specifiers, for_stmt_flags flags,
                        const std::vector<Output>& outputs) {
  for (const Output& output : outputs) {
    for_each_split(output, Items(), [&](const std::vector<Items>& calls) {
      Unit unit(10, flags);
      ASSERT_EQ(unit.open("FILE=out STATUS=REPLACE " + specifiers), 0);
      EXPECT_EQ(run_calls(unit, output.format, calls), output.status);
      ASSERT_EQ(unit.close(), 0);
      EXPECT_EQ(read_file("out"), output.expected);
    });
  }
}

// The file has elements of `length` and the size of the expected text, and starts full of "#".
inline void check_internal(std::int64_t length, for_stmt_flags flags, const std::vector<Output>& outputs) {
  for (const Output& output : outputs) {
    std::string file(output.expected.size(), '#');
    for_each_split(output, Items().texts(file, length), [&](const std::vector<Items>& calls) {
      std::ranges::fill(file, '#');
      InternalUnit unit(flags);
      EXPECT_EQ(run_calls(unit, output.format, calls), output.status);
      EXPECT_EQ(file, output.expected);
    });
  }
}

}  // namespace qarnel::testing
