// F, E, D, EN, ES and G output: the choice of form, and the layout of the field.
#include <algorithm>
#include <cstdlib>

#include "cvt/decimal.h"
#include "cvt/field.h"

namespace qarnel::cvt {
namespace {

// Sums of w, d, e and P, whatever the caller passes, cannot overflow this.
using Count = std::int64_t;

// The characters of a rounded value, with zeros understood before and after them.
class DigitText {
 public:
  // The text is right-aligned, so its first digit is `count_` characters before the end. A value
  // of more than 64 bits is cut into pieces of 16, 8 and 16 digits, which fill the 40 characters
  // and each fit one word. Leading zeros among them lie before the first digit and are not used.
  [[gnu::always_inline]] explicit DigitText(const Decimal& decimal) : count_(decimal.count) {
    constexpr int low_digits = 16;
    char* const end = std::end(text_);
    if (high_half(decimal.digits) == 0) {
      write_digits_before(end, low_half(decimal.digits), count_);
      return;
    }
    const Wide upper = decimal.digits / powers_of_ten[low_digits];
    write_digits_before(end, low_half(decimal.digits % powers_of_ten[low_digits]), low_digits);
    write_digits_before(end - low_digits, low_half(upper % ten_to_8), 8);
    write_digits_before(end - low_digits - 8, low_half(upper / ten_to_8), low_digits);
  }

  // Each digit is four bits, and the lowest four go last.
  DigitText(const Decimal& hexadecimal, const char* alphabet) : count_(hexadecimal.count) {
    for (int i = 0; i < count_; ++i) *(std::end(text_) - 1 - i) = alphabet[hexadecimal.digits >> 4 * i & 15];
  }

  // Copies `length` digits from position `from`, the first digit being at 0.
  [[gnu::always_inline]] void copy_to(char* to, Count from, Count length) const {
    // Positions outside the stored digits read as zeros. For 0.00123 the digits are 123 and the
    // fraction starts at -2: five characters are filled with zeros, then 123 is copied over the
    // last three.
    const char* const first = std::end(text_) - count_;
    if (from >= 0 && from + length <= count_) return copy(to, first + from, length);
    fill(to, '0', length);
    const Count start = std::max<Count>(from, 0), stop = std::min<Count>(from + length, count_);
    if (start < stop) copy(to + (start - from), first + start, stop - start);
  }

 private:
  char text_[40];
  int count_;
};

// What comes before the exponent. `point` digits precede the decimal character; if it is negative, that
// many zeros follow it.
struct Mantissa {
  char sign;
  Count point;
  Count fraction_digits;
  bool leading_zero = true;  // if there is room

  bool has_sign() const { return sign != ' '; }
  // A blank sign takes no room, and the optional leading zero is not counted. 12.5 needs 2 + 1 + 1
  // = 4 characters.
  Count length() const { return has_sign() + std::max<Count>(point, 0) + 1 + fraction_digits; }
};

struct Exponent {
  Count value;
  Count digits;
  char letter;  // or 0

  Count length() const { return (letter != 0) + 1 + digits; }
};

class RealWriter {
 public:
  // The decimal exponent is the number of digits before the decimal point, so it is 2 for 12.5 and
  // 0 for 0.5.
  RealWriter(const Binary& x, const RealEdit& edit, char* field)
      : x_(x), edit_(edit), field_(field), exponent_(x.kind == Kind::finite ? decimal_exponent(x) : 0) {}

  Status write() const {
    // The layouts write only their own characters. The blanks to their left, after G's fixed form
    // and after a field of minimal width all come from here.
    fill_with_blanks(field());
    if (has(cvt_form_en)) return write_engineering();
    if (has(cvt_form_es)) return write_exponential(1);
    if (has(cvt_form_e)) return write_exponential(edit_.scale);
    if (has(cvt_form_f)) return write_fixed(edit_.width, edit_.digits, edit_.scale);
    return write_general();
  }

 private:
  bool has(std::uint32_t flag) const { return edit_.flags & flag; }
  bool has_extended(std::uint64_t flag) const { return edit_.extended & flag; }
  bool is_special() const { return x_.kind == Kind::infinite || x_.kind == Kind::invalid; }
  std::span<char> field() const { return {field_, field_ + edit_.width}; }
  Status stars() const { return fill_with_stars(field()); }

  Rounding rounding() const {
    const unsigned field = rounding_field(edit_.flags);
    // Outside extended mode only the odd values of the field are looked up, and the even ones mean
    // ties to even.
    return has(cvt_extended) || field % 2 == 1 ? rounding_by_field[field] : Rounding::ties_even;
  }

  [[gnu::always_inline]] Decimal rounded(Count count) const {
    return x_.kind == Kind::zero ? Decimal{} : round_to_digits(x_, exponent_, count, rounding());
  }

  // The first digit is 1, and the exponent is a power of two.
  Decimal rounded_hexadecimal(Count count) const {
    // The first digit holds one bit and the others four, so 29 digits hold 4 * 29 - 3 = 113 bits,
    // the full precision of a quadruple. DigitText supplies zeros for any further digits.
    constexpr int all_digits = 29;
    if (x_.kind == Kind::zero) return {};
    const int kept = static_cast<int>(std::min<Count>(count, all_digits));
    return {leading_bits(x_, 4 * kept - 3, rounding()), kept, x_.exponent + 3};
  }

  char sign(bool shown_as_zero) const {
    const char signs[] = {has(cvt_plus_sign) ? '+' : ' ', '-'};
    // A negative value that shows as zero, such as -0.001 with one decimal, loses its minus sign
    // unless signed zeros are asked for.
    return signs[x_.negative & (!shown_as_zero | has_extended(cvt_ex_signed_zero))];
  }

  // Writes backwards from `end`, and there must be room for its length.
  [[gnu::always_inline]] void put(const Mantissa& mantissa, const DigitText& digits, char* end) const {
    // The caller has checked the length, so only the leading zero and a blank sign depend on the
    // room left.
    char* at = end - mantissa.fraction_digits;
    digits.copy_to(at, mantissa.point, mantissa.fraction_digits);
    *--at = has_extended(cvt_ex_decimal_comma) ? ',' : '.';
    if (mantissa.point > 0) {
      at -= mantissa.point;
      digits.copy_to(at, 0, mantissa.point);
    } else if (mantissa.leading_zero && end - field_ > mantissa.length()) {
      *--at = '0';
    }
    // Without a sign the mantissa may start at the first byte of the field, and then there is no
    // place for the blank.
    if (at > field_) at[-1] = mantissa.sign;
  }

  static void put(const Exponent& exponent, char* at) {
    if (exponent.letter != 0) *at++ = exponent.letter;
    *at = exponent.value < 0 ? '-' : '+';
    // The digits are written from the last one back to the sign, so a short exponent gets leading
    // zeros.
    std::uint64_t rest = std::abs(exponent.value);
    for (char* digit = at + exponent.digits; digit > at; --digit, rest /= 10)
      *digit = static_cast<char>('0' + rest % 10);
  }

  // The scale factor moves the decimal point, which is exact. G passes less than the whole width.
  Status write_fixed(Count width, Count digits, Count scale) const {
    if (is_special()) return write_special();
    if (digits < 0) return stars();
    // The count is the digits before the shifted point plus those after it: 12.5 with one decimal
    // and no scale needs 2 + 0 + 1 = 3. It can be zero or negative for a small value, and a result
    // without digits is laid out as zero.
    const Decimal decimal = rounded(exponent_ + scale + digits);
    const bool zero = decimal.count == 0;
    const Count point = zero ? 0 : decimal.exponent + scale;
    // With no fraction digits the leading zero is always wanted, so that zero shows as "0." and
    // not as a lone decimal character.
    const Mantissa mantissa{sign(zero), point, digits, digits == 0 || !has_extended(cvt_ex_no_leading_zero)};
    if (mantissa.length() > width || (edit_.integer_limit != 0 && point > edit_.integer_limit))
      return stars();
    if (has(cvt_minimal_width)) width = std::min(width, mantissa.length() + (point == 0));
    // The text ends at `width` and not at the end of the field, which leaves the blanks that G
    // needs on the right.
    put(mantissa, DigitText(decimal), field_ + width);
    return cvt_ok;
  }

  Status write_exponential(Count scale) const {
    // A positive scale factor shows one digit more than d, and a negative one loses a digit for
    // each zero after the point. With d = 5 and a scale of -2 there are 3 digits, as in .00123.
    const Count count = edit_.digits + std::min<Count>(scale, 1);
    if (count < 1) return stars();
    if (is_special()) return write_special();
    const Count point = x_.kind == Kind::zero ? 0 : scale;
    // For 123.4 with d = 3 and a scale of 1, the count is 4, one digit precedes the point, three
    // follow, and the power is 3 - 1 = 2: 1.234E+02.
    const Count fraction_digits = point > 0 ? count - point : edit_.digits;
    if (has(cvt_write_hexadecimal) && has(cvt_extended)) [[unlikely]] {
      const Decimal value = rounded_hexadecimal(count);
      const DigitText text(value, has(cvt_upper_case) ? upper_case_digits : lower_case_digits);
      return lay_out_exponential(text, point, fraction_digits, value.exponent - point);
    }
    const Decimal decimal = rounded(count);
    return lay_out_exponential(DigitText(decimal), point, fraction_digits, decimal.exponent - point);
  }

  Status write_engineering() const {
    if (is_special()) return write_special();
    // Gives 1 to 3 digits, so that the power is a multiple of three. Adding 5 keeps the remainder
    // of a negative exponent from going below zero: 0.05 has exponent -1, which gives 2 digits and
    // 50E-03.
    const auto integer_digits = [](Count exponent) { return (exponent % 3 + 5) % 3 + 1; };
    const Decimal decimal = rounded(integer_digits(exponent_) + edit_.digits);
    const Count exponent = x_.kind == Kind::zero ? 1 : decimal.exponent;
    // Taken again from the rounded exponent, because rounding can carry. With one decimal, 999.96
    // becomes 1000 with exponent 4, so it is laid out as 1.0E+03.
    const Count point = integer_digits(exponent);
    return lay_out_exponential(DigitText(decimal), point, edit_.digits, exponent - point);
  }

  Status lay_out_exponential(const DigitText& text, Count point, Count fraction_digits, Count power) const {
    // Setting the lowest bit makes a power of 0 count as one digit and changes no other length.
    const int needed = count_digits(std::abs(power) | 1);
    const int given = edit_.exponent_digits;
    if (fraction_digits < 0 || (has(cvt_exact_exponent) && needed > given)) return stars();
    // Unless told otherwise, an exponent of three digits takes the place of its letter.
    const char letter = has(cvt_letter_d) ? 'D' : 'E';
    const Exponent exponent{power, std::max(needed, given > 0 ? given : 2),
                            given > 0 || needed < 3 ? letter : '\0'};
    const bool zero = x_.kind == Kind::zero;
    const Mantissa mantissa{sign(zero), point, fraction_digits};

    const Count length = mantissa.length() + exponent.length();
    if (length > edit_.width) return stars();
    // In a field of minimal width only the value zero gets room for a leading zero.
    const Count width = has(cvt_minimal_width) ? std::min<Count>(edit_.width, length + zero) : edit_.width;
    char* const split = field_ + width - exponent.length();
    put(mantissa, text, split);
    put(exponent, split);
    return cvt_ok;
  }

  Status write_general() const {
    const Count digits = edit_.digits;
    const Count exponent_room = edit_.exponent_digits > 0 ? Count{edit_.exponent_digits} + 2 : 4;
    // The fixed form leaves as many blanks on the right as an exponent would take. 12.5 as G10.3
    // gets 10 - 4 = 6 characters and 3 - 2 = 1 decimal, then four blanks.
    const Count fixed_width = edit_.width - exponent_room;
    const bool list_rule = has_extended(cvt_ex_list_general);
    if (x_.kind == Kind::zero && has(cvt_zero_as_f | cvt_standard_general)) {
      return list_rule ? write_fixed(edit_.width, digits, 0) : write_fixed(fixed_width, digits - 1, 0);
    }
    // Infinity and NaN take this way to write_special(), and so does a zero that no flag sends to
    // the fixed form.
    if (x_.kind != Kind::finite) return write_exponential(edit_.scale);
    if (list_rule && !has(cvt_standard_general)) {
      constexpr int max_list_digits = 7;
      // This tests the exponent before rounding, so the fixed form serves values from 1 up to, but
      // not including, 10^7.
      const bool fixed = exponent_ >= 1 && exponent_ <= max_list_digits;
      return fixed ? write_fixed(edit_.width, digits, 0) : write_exponential(edit_.scale);
    }
    const Count point = general_point();
    return point >= 0 && point <= digits ? write_fixed(fixed_width, digits - point, 0)
                                         : write_exponential(edit_.scale);
  }

  // G chooses by the decimal exponent of the value rounded to d digits, so that either form shows just those.
  // With no digits to show, the mode has no say.
  Count general_point() const {
    const Count digits = edit_.digits;
    // Rounding raises the exponent by one at most, so outside these bounds it cannot change the
    // choice. Inside them it can: with d = 3, 0.09996 rounds to 0.100 and becomes fixed, while
    // 999.7 rounds to 1000 and gets an exponent.
    if (exponent_ < -1 || exponent_ > digits || digits < 0) return exponent_;
    return round_to_digits(x_, exponent_, digits, digits == 0 ? Rounding::ties_away : rounding()).exponent;
  }

  std::string_view special_word() const {
    constexpr std::string_view words[][2] = {{"Infinity", "NaN"}, {"infinity", "nan"}, {"INFINITY", "NAN"}};
    const bool one_case = has(cvt_one_case_words) && has(cvt_extended);
    return words[one_case ? 1 + has(cvt_upper_case) : 0][x_.kind == Kind::invalid];
  }

  [[gnu::cold]] Status write_special() const {
    constexpr std::size_t short_word = 3;
    const bool nan = x_.kind == Kind::invalid;
    const bool on_the_left = has(cvt_exact_exponent);
    const bool has_sign = !nan && (x_.negative || (has(cvt_plus_sign) && !on_the_left));
    const std::size_t width = edit_.width;
    std::string_view word = special_word();
    // Only the long word for infinity is cut. A negative one needs 9 characters, so a field of 8
    // shows -Inf.
    if (!on_the_left && has_sign + word.size() > width) word = word.substr(0, short_word);

    // A word on the left is set off by one blank unless the width is minimal, and it is never
    // shortened, so a narrow field gets stars.
    const std::size_t indent = on_the_left && !has(cvt_minimal_width);
    const std::size_t length = has_sign + word.size();
    if (indent + length > width) return stars();
    char* at = field_ + (on_the_left ? indent : width - length);
    if (has_sign) *at++ = sign(false);
    copy(at, word.data(), word.size());
    return nan ? cvt_wrote_nan : cvt_wrote_infinity;
  }

  const Binary x_;
  const RealEdit& edit_;
  char* const field_;
  const int exponent_;  // of x, before any rounding
};

template <class Format>
[[gnu::always_inline]] inline Binary operand(const void* value, std::uint32_t flags) {
  Binary x = Format::unpack(load<Format::size>(value));
  // Only the kind changes, so a flushed value keeps its sign.
  if ((flags & cvt_flush_denormals) && x.exponent < Format::min_exponent) x.kind = Kind::zero;
  return x;
}

}  // namespace

// A width below 1 returns before the field is touched. Any size other than 8 or 4 is read as a
// quadruple.
Status write_real(const void* value, std::size_t size, const RealEdit& edit, char* field) {
  if (edit.width < 1) return cvt_too_narrow;
  const Binary x = size == Double::size   ? operand<Double>(value, edit.flags)
                   : size == Single::size ? operand<Single>(value, edit.flags)
                                          : operand<Quadruple>(value, edit.flags);
  return RealWriter(x, edit, field).write();
}

}  // namespace qarnel::cvt
