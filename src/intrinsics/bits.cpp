/*
 * Defines the bit intrinsics, with macros that stamp out one entry point for each integer kind.
 * The templates check positions and lengths, then read their argument through operand, which may
 * load only the lower half of a misaligned value. Shifts and masks come from bit_field.h, where
 * oversized counts are harmless.
 */
#include "qarnel/bits.h"

#include <bit>

#include "intrinsics/bit_field.h"
#include "intrinsics/integer_forms.h"
#include "libfor/core/unaligned.h"

using namespace qarnel;

namespace {

template <class T>
bool holds_bit(int64_t pos) {
  return pos >= 0 && pos < bit_size<T>;
}

// The position is checked first, so the subtraction stays within 1 to the bit size, where pos +
// len could overflow.
template <class T>
bool holds_field(int64_t pos, int64_t len) {
  return holds_bit<T>(pos) && len >= 0 && len <= bit_size<T> - pos;
}

// A misaligned value may be a narrower variable in truth. Its upper half is left alone when the first
// `used` bits end short of it.
template <class T>
bool is_narrow(const void* address, uint64_t used) {
  // A misaligned INTEGER(4) counts as narrow when fewer than 16 bits are used. A negative count
  // arrives as a huge one and so selects the full width.
  return sizeof(T) >= sizeof(int32_t) && reinterpret_cast<uintptr_t>(address) % sizeof(T) != 0 &&
         used < bit_size<T> / 2;
}

// The lower half of an INTEGER(4) is widened with its sign, that of an INTEGER(8) with zeros.
template <class T>
T operand(const T* i, uint64_t used) {
  using Half = std::conditional_t<sizeof(T) == sizeof(int64_t), uint32_t, int16_t>;
  return is_narrow<T>(i, used) ? load_as<Half>(i) : load(i);
}

// A field outside the kind gives back the value itself, while the single-bit functions below give
// 0 for a bad position.
template <class T>
T ibits(const T* i, T pos, T len) {
  const T value = operand(i, uint64_t{0} + pos + len);
  return holds_field<T>(pos, len) ? field(value, pos, len) : value;
}

template <class T>
T ibset(const T* i, T pos) {
  return holds_bit<T>(pos) ? with_bit(operand(i, pos + 1), pos) : 0;
}

template <class T>
T ibclr(const T* i, T pos) {
  return holds_bit<T>(pos) ? without_bit(operand(i, pos + 1), pos) : 0;
}

template <class T>
T btest(const T* i, T pos) {
  return holds_bit<T>(pos) ? field(operand(i, pos + 1), pos, 1) : 0;
}

template <class T>
T ishftc(const T* i, T shift, T size) {
  return rotated(operand(i, size), shift, size);
}

template <class T>
void insert_field(void* to, int64_t pos, int64_t len, uint64_t bits) {
  if constexpr (sizeof(T) >= sizeof(int32_t)) {
    using Half = std::conditional_t<sizeof(T) == sizeof(int64_t), int32_t, int16_t>;
    // The test is repeated for the half, so a misaligned INTEGER(8) can end up as a 16-bit store.
    // Bytes beyond the chosen width are not written.
    if (is_narrow<T>(to, pos + len)) return insert_field<Half>(to, pos, len, bits);
  }
  // For a length of 3 at position 4 the mask is 0x70.
  const uint64_t mask = low_bits(len) << pos;
  store<T>(to, (load_as<T>(to) & ~mask) | ((bits << pos) & mask));
}

template <class T>
void mvbits(const T* from, T frompos, T len, T* to, T topos) {
  if (len == 0 || !holds_field<T>(frompos, len) || !holds_field<T>(topos, len)) return;
  // The source field is read in full before the target is written, so both may be the same
  // variable.
  insert_field<T>(to, topos, len, ibits(from, frompos, len));
}

}  // namespace

#define BY_VALUE(T, name, result) \
  T name(T i) { return result; }
#define MOVE(T, name, action)                                                       \
  void name(const T* from, const T* frompos, const T* len, T* to, const T* topos) { \
    action(from, load(frompos), load(len), to, load(topos));                        \
  }

// btest yields 0 or 1. The plain test functions negate it, so true is -1 there and 1 in the msf
// forms.
THREE_KINDS(TERNARY, for_iibits, for_jibits, for_kibits, ibits(x, load(y), load(z)))
THREE_KINDS(BINARY, for_iibset, for_jibset, for_kibset, ibset(x, load(y)))
THREE_KINDS(BINARY, for_iibclr, for_jibclr, for_kibclr, ibclr(x, load(y)))
THREE_KINDS(BINARY, for_bitest, for_bjtest, for_bktest, -btest(x, load(y)))
THREE_KINDS(BINARY, for_bitest_msf, for_bjtest_msf, for_bktest_msf, btest(x, load(y)))
THREE_KINDS(BINARY, for_iishft, for_jishft, for_kishft, shifted(load(x), load(y)))
FOUR_KINDS(TERNARY, for_i1shftc, for_iishftc, for_jishftc, for_kishftc, ishftc(x, load(y), load(z)))
FOUR_KINDS(MOVE, for_bmvbits, for_imvbits, for_jmvbits, for_kmvbits, mvbits)
FOUR_KINDS(BY_VALUE, for_i1trailz, for_iitrailz, for_jitrailz, for_kitrailz, std::countr_zero(bits_of(i)))
FOUR_KINDS(BY_VALUE, for_i1leadz, for_iileadz, for_jileadz, for_kileadz, std::countl_zero(bits_of(i)))
FOUR_KINDS(BY_VALUE, for_i1ilen, for_iiilen, for_jiilen, for_kiilen, std::bit_width<uint64_t>(i < 0 ? ~i : i))
FOUR_KINDS(BY_VALUE, for_i1popcnt, for_iipopcnt, for_jipopcnt, for_kipopcnt, std::popcount(bits_of(i)))
FOUR_KINDS(BY_VALUE, for_i1poppar, for_iipoppar, for_jipoppar, for_kipoppar, std::popcount(bits_of(i)) % 2)
