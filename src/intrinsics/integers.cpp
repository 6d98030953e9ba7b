/*
 * Implements the Fortran integer and bit intrinsics for kinds of one to eight bytes. Each row at
 * the end expands into one function per kind, which loads its operands and hands the values to a
 * helper or an operator. The helpers that check a bit position report a bad one through errno and
 * still return a value.
 */
#include "qarnel/integers.h"

#include <cerrno>

#include "intrinsics/bit_field.h"
#include "intrinsics/integer_forms.h"
#include "libfor/core/unaligned.h"

using namespace qarnel;

namespace {

template <class T>
T with_sign(T x, bool negative) {
  // The most negative value has no positive counterpart and comes back unchanged: in one byte,
  // -128 gives 0 - 128, which is -128 again.
  return (x < 0) == negative ? x : 0 - bits_of(x);
}

template <class T>
T dim(T x, T y) {
  return x > y ? bits_of(x) - bits_of(y) : 0;
}

// Raises the processor's own exception, which the language would leave undefined.
int divide_by_zero() {
  asm volatile("divl %0" : : "r"(0) : "eax", "edx");
  return 0;
}

template <class T>
T mod(T x, T y) {
  if (y == 0) return divide_by_zero();
  // The processor traps on the most negative value divided by -1.
  return y == -1 ? 0 : x % y;
}

// The limit is the same for every kind.
bool check_position(int64_t pos) {
  // Positions 0 to 64 pass even for a one-byte operand. After a failure btest and ibset both
  // return 0, not the operand.
  if (pos >= 0 && pos <= bit_size<int64_t>) return true;
  errno = pos < 0 ? EDOM : ERANGE;
  return false;
}

template <class T>
T btest(T i, T pos) {
  return check_position(pos) ? field(i, pos, 1) : 0;
}

template <class T>
T ibset(T i, T pos) {
  return check_position(pos) ? with_bit(i, pos) : 0;
}

// Receives the address of the position, not its value, so that null can be answered with EINVAL.
// On either error the operand is returned unchanged.
int8_t checked_ibclr(int8_t i, const int8_t* pos) {
  if (pos && *pos >= 0) return without_bit(i, *pos);
  errno = pos ? EDOM : EINVAL;
  return i;
}

template <class T>
T checked_ibits(T i, T pos, T len) {
  // A length of 0 counts as an error here, and the upper ends of the position and length are not
  // checked.
  if (pos >= 0 && len >= 1) return field(i, pos, len);
  errno = EDOM;
  return 0;
}

}  // namespace

FOUR_KINDS(UNARY, b_abs, h_abs, i_abs, k_abs, with_sign(load(x), false))
FOUR_KINDS(BINARY, b_sign, h_sign, i_sign, k_sign, with_sign(load(x), load(y) < 0))
FOUR_KINDS(BINARY, b_dim, h_dim, i_dim, k_dim, dim(load(x), load(y)))
FOUR_KINDS(BINARY, b_mod, h_mod, i_mod, k_mod, mod(load(x), load(y)))
FOUR_KINDS(BINARY, b_iand, h_iand, i_iand, k_iand, load(x) & load(y))
FOUR_KINDS(BINARY, b_ieor, h_ieor, i_ieor, k_ieor, load(x) ^ load(y))
FOUR_KINDS(BINARY, b_ior, h_ior, i_ior, k_ior, load(x) | load(y))
FOUR_KINDS(UNARY, b_not, h_not, i_not, k_not, ~load(x))
FOUR_KINDS(BINARY, b_btest, h_btest, i_btest, k_btest, btest(load(x), load(y)))
FOUR_KINDS(BINARY, b_ibset, h_ibset, i_ibset, k_ibset, ibset(load(x), load(y)))
FOUR_KINDS(BINARY, b_ishft, h_ishft, i_ishft, k_ishft, shifted(load(x), load(y)))
FOUR_KINDS(TERNARY, b_ishftc, h_ishftc, i_ishftc, k_ishftc,
           rotated(load(x), load(y), static_cast<int32_t>(load(z))))

BINARY(int8_t, b_ibclr, checked_ibclr(load(x), y))
THREE_KINDS(BINARY, h_ibclr, i_ibclr, k_ibclr, without_bit(load(x), load(y)))

TERNARY(int8_t, b_ibits, field(load(x), load(y), load(z)))
TERNARY(int8_t, f_ibits1, checked_ibits(load(x), load(y), load(z)))
TERNARY(int16_t, f_ibits2, checked_ibits(load(x), load(y), load(z)))
TERNARY(int64_t, k_ibits, checked_ibits(load(x), load(y), load(z)))
