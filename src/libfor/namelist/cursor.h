// The characters of namelist input. A record is fetched only when the end of the one before is stepped over,
// so a group typed at a console is done with its last line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libfor/read/source.h"

namespace qarnel {

// Objects rather than functions, so that Cursor::span_of() has them inline.
inline constexpr auto is_digit = [](int c) { return c >= '0' && c <= '9'; };
inline constexpr auto is_letter = [](int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
inline constexpr auto is_blank = [](int c) { return c == ' ' || c == '\t'; };

class Cursor {
 public:
  // What peek() gives besides characters. A line feed within a record passes for the end of one.
  static constexpr int end_of_record = '\n';
  static constexpr int end_of_file = -1;

  explicit Cursor(Statement& statement) : statement_(statement), source_(statement) {}

  // These fetch the first record. In all later ones of a unit the legacy form ignores the first column.
  Error start_sequential();
  Error start_internal(const InternalFile& file);
  Error finish();

  // Looks no further than the record.
  int peek(std::size_t ahead = 0) const {
    if (ahead < record_.size() - position_) return static_cast<unsigned char>(record_[position_ + ahead]);
    return ended_ ? end_of_file : end_of_record;
  }

  // Valid until the end of the record is stepped over.
  std::string_view rest() const { return {record_.data() + position_, record_.size() - position_}; }

  // Within the record.
  std::string_view take(std::size_t count) {
    position_ += count;
    return {record_.data() + position_ - count, count};
  }

  bool take_if(char c) {
    const bool is_next = peek() == c;
    position_ += is_next;
    return is_next;
  }

  // How far ahead the first character from `start` on is that does not pass `test`, or else the record's end.
  template <class Test>
  std::size_t span_of(Test test, std::size_t start = 0) const {
    const std::string_view text = rest();
    while (start < text.size() && test(text[start])) ++start;
    return start;
  }

  // Steps over what peek() gives.
  Error advance() {
    if (position_ == record_.size()) return next_record();
    ++position_;
    return Error::none;
  }

  void skip_rest() {
    position_ += span_of([](char c) { return c != end_of_record; });
  }

  // Passes over blanks and a comment, and peeks.
  int skip_to_token() {
    position_ += span_of(is_blank);
    if (peek() == '!') skip_rest();
    return peek();
  }

  // The same across records.
  Error skip_space();
  // Passes over text that is not of the group: in an internal file another may begin in the same record.
  void for__nml_skip_to_group();

  // Messages then count the next character as read, since it has decided what the last token is.
  void note_lookahead() { looked_at_ = position_ + 1; }
  TextPlace place() const { return {line_, static_cast<std::int32_t>(std::max(position_, looked_at_))}; }

 private:
  Error next_record();
  Error enter_record();

  Statement& statement_;
  RecordSource source_;
  std::string_view record_;
  std::size_t position_ = 0;
  std::size_t looked_at_ = 0;
  std::int64_t line_ = 0;
  bool ended_ = false;
};

}  // namespace qarnel
