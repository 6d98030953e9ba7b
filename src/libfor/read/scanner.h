// The scanner of list-directed input: from records to values.
#pragma once

#include <cstdint>

#include "libfor/read/constant.h"
#include "libfor/read/source.h"

namespace qarnel {

struct ListValue {
  enum class Shape : std::uint8_t { null, single, complex };

  Shape shape = Shape::null;
  Constant first{};      // the constant, or its real part
  Constant imaginary{};  // of a complex constant
};

class ListScanner {
 public:
  explicit ListScanner(RecordSource& source) : source_(source) {}

  // Once the first record is current.
  void start(Decimal decimal);

  // Makes the next value current, which may be a repetition of the last. After a slash all are null. With
  // `bare_text`, whatever is neither quoted nor a separator is a character constant.
  Error for__lis_next_token(bool bare_text);

  // Its texts are valid for as long as it is current.
  const ListValue& value() const { return value_; }

  // The imaginary part of the current constant becomes the next value, and the last one that can be read.
  void split_complex();

 private:
  std::string_view rest() { return source_.record().text.substr(source_.record().position); }
  void step(std::size_t count) { source_.record().position += count; }

  Error next_record();
  Error for__lis_skip_blanks();
  Error find_value(bool& found);
  Error scan_counted_value();
  Error scan_counted_text();
  Error take_count(std::string_view count);
  Error for__lis_scan_value(bool bare_text);
  Error scan_word(Constant& constant);
  Error scan_bare_text();
  Error scan_quoted_text();
  Error scan_complex();
  Error scan_part(Constant& part, char closer);

  RecordSource& source_;
  ListValue value_;
  std::int32_t repeats_left_ = 0;
  std::uint8_t blank_class_ = 0;
  char point_ = '.';
  bool after_value_ = false;  // a comma would be the separator after that, and not a null value
  bool after_slash_ = false;
  bool split_ = false;
  // Constants that may span records are collected here.
  Vector<char, 256> kept_;
};

}  // namespace qarnel
