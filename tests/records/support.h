// What the tests of records share: a unit on a file of its own, and records as plain strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {

using namespace std::string_literals;

// Bytes from hexadecimal pairs. What stands between apostrophes is taken as it is.
inline std::string bytes(std::string_view notation) {
  std::string result;
  for (std::size_t at = 0; at < notation.size(); ++at) {
    if (notation[at] == '\'') {
      const std::size_t end = notation.find('\'', ++at);
      result += notation.substr(at, end - at);
      at = end;
    } else if (notation[at] != ' ') {
      result += static_cast<char>(std::stoi(std::string(notation.substr(at++, 2)), nullptr, 16));
    }
  }
  return result;
}

// Letters that do not repeat with the period of any buffer.
inline std::string letters(std::size_t size, std::size_t seed = 0) {
  std::string period;
  for (std::size_t i = 0; i < 251; ++i) period += static_cast<char>('a' + (i * i + seed * i + seed) % 26);
  while (period.size() < size) period += period;
  return period.substr(0, size);
}

// A subrecord: its data between two length words.
inline std::string framed(std::int32_t leading, std::string_view data, std::int32_t trailing) {
  const auto word = [](std::int32_t length) { return std::string(reinterpret_cast<char*>(&length), 4); };
  return word(leading).append(data) + word(trailing);
}

inline std::string framed(std::string_view data) {
  return framed(static_cast<std::int32_t>(data.size()), data, static_cast<std::int32_t>(data.size()));
}

class Records : public Sandbox {
 protected:
  ~Records() override { unit.close(); }

  // Connects the unit anew, to a file of this content. It is unformatted unless the specifiers have a FORM.
  void open(const std::string& specifiers = "", std::string_view content = "", for_stmt_flags flags = 0) {
    unit.close();
    write_file("data", content);
    unit.flags = all_branches | flags;
    const char* form = specifiers.find("FORM=") == specifiers.npos ? "FORM=UNFORMATTED " : "";
    ASSERT_EQ(unit.open("FILE=data "s + form + specifiers), 0) << unit.message();
  }

  std::string closed_file() {
    EXPECT_EQ(unit.close(), 0);
    return read_file("data");
  }

  int put(std::string_view record) { return unit.write(Items().text(record)); }
  int put_at(std::int64_t number, std::string_view record) {
    return unit.write_at(number, Items().text(record));
  }

  // The text that was read, or else the status.
  std::string get(std::size_t size) {
    const std::string text(size, '?');
    const int status = unit.read(Items().text(text));
    return status == 0 ? text : std::to_string(status);
  }

  std::string get_at(std::int64_t number, std::size_t size) {
    const std::string text(size, '?');
    const int status = unit.read_at(number, Items().text(text));
    return status == 0 ? text : std::to_string(status);
  }

  Unit unit{10};
};

}  // namespace qarnel::testing
