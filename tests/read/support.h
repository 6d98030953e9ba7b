// What the tests of READ share: input lists that show what they received.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/internal_unit.h"
#include "support/sandbox.h"

namespace qarnel::testing {

using namespace std::string_literals;
using namespace std::string_view_literals;

constexpr for_stmt_flags standard = FOR_FLAG_STANDARD_STYLE;

// One item for each letter: b, i and k are integers of 1, 4 and 8 bytes and u is unsigned, l is a logical,
// r a REAL(8), z a complex and a a string of 4. 0 is a string of no length, and e an empty array.
class Variables {
 public:
  explicit Variables(std::string_view letters) : letters_(letters), cells_(letters.size(), untouched) {}

  // All in the first call, after those of `items`.
  Items together(Items items = {}) {
    for (std::size_t i = 0; i < cells_.size(); ++i) add(items, i);
    return items;
  }

  // An item call for each, and one more for the end. Goes on after a failure, as a program may.
  int one_by_one(int status, decltype(for_read_seq_fmt_xmit)* item_call, for_io_state& state) {
    for (std::size_t i = 0; i <= cells_.size(); ++i) {
      Items items;
      if (i < cells_.size()) add(items, i).more();
      status += item_call(&state, items.codes(), items.args());
    }
    return status;
  }

  // The values, with a dash for an item that was not stored into, and then the status unless it is 0.
  std::string show(int status) const {
    std::ostringstream text;
    for (std::size_t i = 0; i < cells_.size(); ++i) show(text << (i ? " " : ""), i);
    if (status != 0) text << " !" << status;
    return text.str();
  }

 private:
  using Cell = std::array<char, 16>;
  static constexpr Cell untouched{"???????????????"};

  template <class T>
  T as(std::size_t i) const {
    T value;
    std::memcpy(static_cast<void*>(&value), &cells_[i], sizeof value);
    return value;
  }

  Items& add(Items& items, std::size_t i) {
    Cell& cell = cells_[i];
    switch (letters_[i]) {
      case 'b': return items.variable(cell, FOR_TYPE_INTEGER1);
      case 'i': return items.variable(cell, FOR_TYPE_INTEGER4);
      case 'k': return items.variable(cell, FOR_TYPE_INTEGER8);
      case 'u': return items.variable(cell, FOR_TYPE_UNSIGNED8);
      case 'l': return items.variable(cell, FOR_TYPE_LOGICAL4);
      case 'r': return items.variable(cell, FOR_TYPE_REAL8);
      case 'z': return items.variable(cell, FOR_TYPE_COMPLEX8);
      case 'e': return items.array(std::span(cell.data(), 0));
      default: return items.text({cell.data(), letters_[i] == 'a' ? 4U : 0U});
    }
  }

  std::ostream& show(std::ostream& text, std::size_t i) const {
    if (cells_[i] == untouched) return text << '-';
    switch (letters_[i]) {
      case 'b': return text << +as<std::int8_t>(i);
      case 'k': return text << as<std::int64_t>(i);
      case 'u': return text << as<std::uint64_t>(i);
      case 'r': return std::isnan(as<double>(i)) ? text << "nan" : text << as<double>(i);
      case 'z': return text << as<std::complex<double>>(i);
      case 'a': return text << '[' << std::string_view(cells_[i].data(), 4) << ']';
      default: return text << as<std::int32_t>(i);
    }
  }

  std::string letters_;
  std::vector<Cell> cells_;
};

// An empty format stands for list-directed input.
struct Case {
  std::string_view input;
  std::string_view format;
  std::string_view letters;
  std::string_view expected;
  for_stmt_flags flags = 0;
  std::string_view options = "";
};

class Reading : public Sandbox {
 protected:
  ~Reading() override { unit.close(); }

  // Connects the unit anew, to a formatted file of this content.
  void open(std::string_view content, const std::string& specifiers = "", for_stmt_flags flags = 0) {
    unit.close();
    write_file("data", content);
    unit.flags = all_branches | flags;
    ASSERT_EQ(unit.open("FILE=data FORM=FORMATTED " + specifiers), 0) << unit.message();
  }

  std::string read(std::string_view format, std::string_view letters) {
    return run(unit, format, letters, {}, format.empty() ? for_read_seq_lis_xmit : for_read_seq_fmt_xmit);
  }

  // With SIZE= after a number sign.
  std::string read_on(std::string_view format, std::string_view letters, std::string_view advance = "NO") {
    std::int16_t size = -1;
    const for_stmt_flags before = std::exchange(unit.flags, unit.flags | FOR_FLAG_ADVANCE | FOR_FLAG_SIZE);
    const std::string shown =
        run(unit, format, letters, Items().text(advance).variable(size), for_read_seq_fmt_xmit);
    unit.flags = before;
    return shown + " #" + std::to_string(size);
  }

  void check_file(std::initializer_list<Case> cases) {
    check(cases, [this](const Case& c) {
      open(c.input, "", c.flags);
      unit.with(c.options);
      return read(c.format, c.letters);
    });
  }

  // Bars cut the input into the elements of an array.
  void check_internal(std::initializer_list<Case> cases) {
    check(cases, [this](const Case& c) {
      std::string file(c.input);
      std::erase(file, '|');
      const std::size_t length = c.input.find('|');
      InternalUnit internal(c.flags);
      internal.with(c.options);
      return run(internal, c.format, c.letters,
                 length == file.npos ? Items().text(file) : Items().texts(file, std::int64_t(length)),
                 c.format.empty() ? for_read_int_lis_xmit : for_read_int_fmt_xmit);
    });
  }

  // Runs `test` with all items in the first call, and again with a call for each.
  void both_ways(const std::function<void()>& test) {
    for (const bool split : {false, true}) {
      SCOPED_TRACE(split ? "an item a call" : "one call");
      split_ = split;
      test();
    }
  }

  Unit unit{10};

 private:
  void check(std::initializer_list<Case> cases, const std::function<std::string(const Case&)>& outcome) {
    both_ways([&] {
      for (const Case& c : cases) EXPECT_EQ(outcome(c), c.expected) << c.format << " of " << c.input;
    });
  }

  template <class AnyUnit>
  std::string run(AnyUnit& from, std::string_view format, std::string_view letters, Items items,
                  decltype(for_read_seq_fmt_xmit)* item_call) const {
    Variables variables(letters);
    items = split_ ? items.more() : variables.together(items);
    const int status = format.empty() ? from.read_list(items) : from.read(format, items);
    return variables.show(split_ ? variables.one_by_one(status, item_call, from.state) : status);
  }

  bool split_ = false;
};

}  // namespace qarnel::testing
