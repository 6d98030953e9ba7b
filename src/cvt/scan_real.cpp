/*
 * Splits the text of a real input field into a sign, a significand, an exponent and a kind. One
 * forward pass takes the sign and the significand, then an exponent or, if neither a digit nor a
 * decimal character was found, a word for infinity or NaN. The first digits gather in a head, the
 * next go to the caller's tail, and the rest leave only their count and whether one was not zero.
 * The position of the decimal character corrects the exponent at the end, and leftover text makes
 * the field invalid.
 */
#include "cvt/scan_real.h"

#include <algorithm>

namespace qarnel::cvt {
namespace {

// An exponent of more than six digits is out of range, whatever the rest of the field says.
constexpr std::int64_t exponent_limit = 1'000'000;
// The count of fraction digits is subtracted from the exponent later. A million of them could
// bring 1000000 back into range, but not this.
constexpr std::int64_t out_of_range = std::int64_t{1} << 40;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_sign(char c) { return (c == '+') | (c == '-'); }
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_name_character(char c) {
  return is_digit(c) || c == '_' || (to_lower(c) >= 'a' && to_lower(c) <= 'z');
}

class Scanner {
 public:
  Scanner(std::string_view text, const RealEdit& edit, ScannedReal& number)
      : at_(text.data()), end_(at_ + text.size()), edit_(edit), number_(number) {}

  void scan() {
    while (is_space(peek())) ++at_;
    const char first = peek();
    number_.negative = first == '-';
    at_ += is_sign(first);
    scan_significand();
    if (digits_ == 0 && point_ < 0) {
      if (to_lower(peek()) == 'i') return scan_infinity();
      if (to_lower(peek()) == 'n') return scan_nan(first == '+');
    }
    const bool has_exponent = take_exponent_mark();
    std::int64_t exponent = has_exponent ? scan_exponent() : 0;
    if (!has_exponent || has(cvt_always_scale)) exponent -= edit_.scale;
    // Without a decimal character the last `edit_.digits` digits are the fraction, so 12345 with 2
    // is 123.45. A hexadecimal digit stands for four bits: 0x1.8p1 is 0x18 times 2^(1 - 4), which
    // is 3.
    const std::int64_t fraction_digits = point_ < 0 ? edit_.digits : digits_ - point_;
    number_.exponent = exponent - (number_.hexadecimal ? 4 * fraction_digits : fraction_digits);

    // This comes before the kind is set, so a rejected number keeps the kind zero.
    if (!at_end()) return reject();
    number_.significand.head = head_;
    // The tail is used only once the head is full, so a zero head means that all digits were zero.
    if (head_ != 0) number_.kind = Kind::finite;
    if (digits_ == 0) {
      number_.negative = false;
      number_.valid = !has(cvt_digit_required);
    }
  }

 private:
  bool has(std::uint32_t flag) const { return edit_.flags & flag; }
  char peek() const { return at_ < end_ ? *at_ : '\0'; }
  // In extended mode a NUL ends the field early. In other modes it is leftover text.
  bool at_end() const { return at_ == end_ || (*at_ == '\0' && has(cvt_extended)); }

  char decimal_character() const {
    return has(cvt_read_comma) || (edit_.extended & cvt_ex_decimal_comma) ? ',' : '.';
  }

  bool is_skipped(char c) const {
    return (c == ' ' && has(cvt_skip_blanks)) || (c == '.' && has(cvt_skip_periods)) ||
           (c == ',' && has(cvt_skip_commas)) || (c == '\t' && has(cvt_skip_tabs)) ||
           (c == '_' && has(cvt_skip_underscores));
  }

  void reject() { number_.negative = number_.valid = false; }

  // Leading zeros leave the head empty, so they take no room.
  void append(unsigned digit) {
    // A head below 10^18 can take one more digit and stay below 10^19, which fits 64 bits. The
    // hexadecimal bound of 2^60 leaves four bits free in the same way.
    constexpr std::uint64_t full_decimal = low_half(powers_of_ten[Significand::head_digits - 1]);
    constexpr std::uint64_t full_hexadecimal = std::uint64_t{1} << 60;
    ++digits_;
    if (head_ < (number_.hexadecimal ? full_hexadecimal : full_decimal)) {
      head_ = head_ * (number_.hexadecimal ? 16 : 10) + digit;
      return;
    }
    Significand& significand = number_.significand;
    if (significand.later_digits < Significand::tail_capacity) {
      significand.tail[significand.later_digits] = static_cast<std::uint8_t>(digit);
    } else {
      significand.sticky |= digit != 0;
    }
    ++significand.later_digits;
  }

  // A short cut through the decimal digits that still fit the head.
  void take_digit_run() {
    // From below 10^11, eight more digits keep the head below 10^19.
    constexpr std::uint64_t room_for_eight = low_half(powers_of_ten[Significand::head_digits - 8]);
    constexpr std::uint64_t room_for_one = low_half(powers_of_ten[Significand::head_digits - 1]);
    const char* const start = at_;
    for (std::uint64_t eight = 0; end_ - at_ >= 8 && head_ < room_for_eight && read_eight_digits(at_, eight);
         at_ += 8) {
      head_ = head_ * ten_to_8 + eight;
    }
    for (; is_digit(peek()) && head_ < room_for_one; ++at_) head_ = head_ * 10 + (*at_ - '0');
    digits_ += at_ - start;
  }

  void scan_significand() {
    for (;; ++at_) {
      // The run also stops when the head is full, so the next character may still be a digit,
      // which append() then puts in the tail.
      if (!number_.hexadecimal) take_digit_run();
      const char c = peek();
      if (is_skipped(c)) continue;
      if (c == decimal_character() && point_ < 0) {
        point_ = digits_;
      } else if (c == ' ') {
        // A blank that is not skipped counts as a zero: "1 2" reads as 102.
        append(0);
      } else if (is_digit(c) || (number_.hexadecimal && digit_value(c) != not_a_digit)) {
        append(digit_value(c));
      } else if (has(cvt_read_hexadecimal) && to_lower(c) == 'x' && follows_lone_zero()) {
        number_.hexadecimal = true;
        // The zero before the x must not count as a digit. The head is still 0, so it needs no
        // reset.
        digits_ = 0;
      } else {
        return;
      }
    }
  }

  bool follows_lone_zero() const { return digits_ == 1 && head_ == 0 && point_ < 0 && !number_.hexadecimal; }

  bool is_exponent_letter(char c) const {
    // D and E are digits here and cannot mark an exponent.
    if (number_.hexadecimal) return c == 'p';
    return c == 'e' || ((c == 'd' || c == 'q') && !has(cvt_only_letter_e));
  }

  // A sign that stands for the letter is left for the exponent.
  bool take_exponent_mark() {
    // This makes 1+5 mean 1E+5.
    if (!is_exponent_letter(to_lower(peek()))) return is_sign(peek()) && !has(cvt_letter_required);
    ++at_;
    return true;
  }

  std::int64_t scan_exponent() {
    while (!is_sign(peek()) && is_skipped(peek())) ++at_;
    const bool negative = peek() == '-';
    at_ += is_sign(peek());
    std::int64_t value = 0;
    for (; at_ < end_; ++at_) {
      const char c = *at_;
      if (!is_digit(c) && is_skipped(c)) continue;
      if (!is_digit(c) && c != ' ') break;
      // The cap is applied at each digit, so no length of exponent can overflow.
      value = std::min(value * 10 + (c == ' ' ? 0 : c - '0'), exponent_limit);
    }
    if (value == exponent_limit) value = out_of_range;
    return negative ? -value : value;
  }

  // Takes as much of a lower-case word as matches in either case, and returns that length.
  std::size_t take_word(std::string_view word) {
    std::size_t length = 0;
    for (; length < word.size() && to_lower(peek()) == word[length]; ++length) ++at_;
    return length;
  }

  void end_word(Kind kind) {
    while (peek() == ' ' && has(cvt_skip_blanks)) ++at_;
    number_.kind = kind;
    number_.valid = at_end() && !has(cvt_reject_specials);
  }

  void scan_infinity() {
    constexpr std::string_view word = "infinity", short_word = "inf";
    const std::size_t length = take_word(word);
    // Only "inf" and "infinity" pass. A partial match such as "infi" is rejected.
    if (length != word.size() && length != short_word.size()) return reject();
    end_word(Kind::infinite);
    if (has(cvt_digit_required)) number_.valid = false;
  }

  // A NaN is negative unless it has a plus sign.
  void scan_nan(bool plus_sign) {
    constexpr std::string_view word = "nan";
    if (take_word(word) != word.size()) return reject();
    number_.negative = !(plus_sign && has(cvt_extended));
    // A failed payload may have moved past blanks or an open parenthesis. Going back lets
    // end_word() judge everything after the word.
    if (const char* const after_word = at_; has(cvt_extended) && !take_payload()) at_ = after_word;
    end_word(Kind::invalid);
  }

  // What stands in the parentheses has no effect on the value.
  bool take_payload() {
    while (is_space(peek())) ++at_;
    if (take_word("(") == 0) return false;
    while (is_name_character(peek())) ++at_;
    return take_word(")") != 0;
  }

  const char* at_;
  const char* const end_;
  const RealEdit& edit_;
  // Must arrive with its default values, since the scan relies on the zero kind, the valid flag
  // and the empty tail count.
  ScannedReal& number_;
  std::uint64_t head_ = 0;
  std::int64_t digits_ = 0;  // leading zeros included
  std::int64_t point_ = -1;  // how many of them precede the decimal character
};

}  // namespace

// Flattening keeps the scanner's state in registers.
[[gnu::flatten]] void scan_real(std::string_view text, const RealEdit& edit, ScannedReal& number) {
  Scanner(text, edit, number).scan();
}

}  // namespace qarnel::cvt
