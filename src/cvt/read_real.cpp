// Real input: from the scanned number to the bits of a single, a double or a quad.
#include <algorithm>
#include <span>

#include "cvt/scale.h"
#include "cvt/scan_real.h"

namespace qarnel::cvt {
namespace {

// Stands for any exponent that is beyond every format.
constexpr int far_exponent = 1 << 20;

// A significand counts exactly up to its 38th digit, or its 57th for a quad. Later digits only say that
// there is more.
template <class Format>
constexpr int kept_tail_digits = Format::size == Quadruple::size ? Significand::tail_capacity : 19;

// Appends up to `limit` digits of the tail to `n`, and returns how many digits are left out.
std::int64_t append_tail(const Significand& significand, int limit, unsigned radix, Natural& n,
                         bool& sticky) {
  const auto stored = std::min<std::int64_t>(significand.later_digits, Significand::tail_capacity);
  auto kept = std::min<std::int64_t>(stored, limit);
  // Trailing zeros would only make the number longer.
  while (kept > 0 && significand.tail[kept - 1] == 0) --kept;
  for (int i = 0; i < kept; ++i) n.multiply_add(radix, significand.tail[i]);
  sticky = significand.sticky || std::any_of(significand.tail + kept, significand.tail + stored,
                                             [](int digit) { return digit != 0; });
  return significand.later_digits - kept;
}

Binary with_sticky(Binary x, bool sticky) {
  x.fraction |= sticky;
  return x;
}

// Scales a number of more than one word to `bits` or `bits` - 1 significant bits.
[[gnu::noinline]] Binary from_long_decimal(const ScannedReal& number, int tail_digits, int bits) {
  Natural n(number.significand.head);
  bool sticky = false;
  const auto tens =
      static_cast<int>(number.exponent + append_tail(number.significand, tail_digits, 10, n, sticky));
  const int twos = bits - n.bit_width() - log2_of_power_of_ten(tens) - 1;
  const Truncated scaled = scale_exactly(n, tens, twos);
  return with_sticky(normalized(scaled.value, -twos, number.negative), scaled.inexact || sticky);
}

[[gnu::noinline]] Binary from_hexadecimal(const ScannedReal& number) {
  constexpr int digits_in_a_word = 16;
  Natural n(number.significand.head);
  bool sticky = false;
  const std::int64_t twos =
      number.exponent + 4 * append_tail(number.significand, digits_in_a_word, 16, n, sticky);
  const auto exponent = static_cast<int>(std::clamp<std::int64_t>(twos, -far_exponent, far_exponent));
  return with_sticky(normalized(n.bits_from(0), exponent, number.negative), sticky);
}

// The value to one bit more than the format holds, at least, and a sticky bit.
template <class Format>
[[gnu::always_inline]] inline Binary from_decimal(const ScannedReal& number) {
  constexpr int bits = Format::precision + 2;
  constexpr int highest = log10_of_power_of_two(Format::max_exponent);
  constexpr int lowest =
      log10_of_power_of_two(Format::min_exponent - Format::precision) - Significand::head_digits;
  const Significand& significand = number.significand;
  const std::int64_t head_exponent = number.exponent + significand.later_digits;
  if (head_exponent > highest) return normalized(std::uint64_t{1}, far_exponent, number.negative);
  if (head_exponent < lowest) return normalized(std::uint64_t{1}, -far_exponent, number.negative);
  if (significand.later_digits != 0) return from_long_decimal(number, kept_tail_digits<Format>, bits);

  const Binary head = normalized(significand.head, 0, number.negative);
  const auto tens = static_cast<int>(number.exponent);
  const int twos = bits - head.exponent - log2_of_power_of_ten(tens) - 1;
  const Truncated scaled = scale(head, tens, twos);
  return with_sticky(normalized(scaled.value, -twos, number.negative), scaled.inexact);
}

Rounding input_rounding(std::uint32_t flags) {
  const unsigned field = rounding_field(flags);
  return field == 0 && !(flags & cvt_extended) ? Rounding::ties_away : rounding_by_field[field];
}

// In every mode, what overflows is infinite, and what is under half of the least denormal is zero.
template <class Format>
[[gnu::always_inline]] inline Wide round_magnitude(const ScannedReal& number, std::uint32_t flags) {
  const Binary x = number.hexadecimal ? from_hexadecimal(number) : from_decimal<Format>(number);
  if (x.exponent < Format::min_exponent - Format::precision) return 0;
  const Wide magnitude = Format::pack_magnitude(x, input_rounding(flags));
  return magnitude < Format::smallest_normal && (flags & cvt_flush_denormals) ? 0 : magnitude;
}

template <class Format>
Status store_number(const ScannedReal& number, std::uint32_t flags, void* value) {
  Wide magnitude = 0;
  bool accepted = number.valid;
  switch (number.kind) {
    case Kind::zero: break;
    case Kind::infinite: magnitude = Format::infinity; break;
    case Kind::invalid: magnitude = Format::infinity | Format::quiet_bit; break;
    case Kind::finite:
      magnitude = round_magnitude<Format>(number, flags);
      accepted = magnitude < Format::smallest_normal ? !(flags & cvt_reject_underflow)
                                                     : magnitude != Format::infinity;
  }
  store<Format::size>(value, Format::sign(number.negative) | magnitude);
  return accepted ? cvt_ok : cvt_rejected;
}

}  // namespace

Status read_real(std::string_view text, const RealEdit& edit, void* value, std::size_t size) {
  ScannedReal number;
  if (!text.empty()) scan_real(text, edit, number);
  if (size == Double::size) return store_number<Double>(number, edit.flags, value);
  if (size == Single::size) return store_number<Single>(number, edit.flags, value);
  return store_number<Quadruple>(number, edit.flags, value);
}

}  // namespace qarnel::cvt
