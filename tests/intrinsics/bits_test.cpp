// The bit intrinsics and the integer kernels, against models that work a bit at a time.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <vector>

// These aliases are function types, not pointers, so one declaration below can declare a whole row
// of routines. Count takes its argument by value, the others by address.
template <class T>
using Count = T(T);
template <class T>
using Unary = T(const T*);
template <class T>
using Binary = T(const T*, const T*);
template <class T>
using Ternary = T(const T*, const T*, const T*);
// The order is source, source position, length, target, target position.
template <class T>
using Move = void(const T*, const T*, const T*, T*, const T*);

extern "C" {
Count<int8_t> for_i1trailz, for_i1leadz, for_i1ilen, for_i1popcnt, for_i1poppar;
Count<int16_t> for_iitrailz, for_iileadz, for_iiilen, for_iipopcnt, for_iipoppar;
Count<int32_t> for_jitrailz, for_jileadz, for_jiilen, for_jipopcnt, for_jipoppar;
Count<int64_t> for_kitrailz, for_kileadz, for_kiilen, for_kipopcnt, for_kipoppar;
Unary<int8_t> b_abs, b_not;
Unary<int16_t> h_abs, h_not;
Unary<int32_t> i_abs, i_not;
Unary<int64_t> k_abs, k_not;
Binary<int8_t> b_dim, b_iand, b_ieor, b_ior, b_mod, b_sign, b_btest, b_ibset, b_ibclr, b_ishft;
Binary<int16_t> h_dim, h_iand, h_ieor, h_ior, h_mod, h_sign, h_btest, h_ibset, h_ibclr, h_ishft, for_iibset,
    for_iibclr, for_bitest, for_bitest_msf, for_iishft;
Binary<int32_t> i_dim, i_iand, i_ieor, i_ior, i_mod, i_sign, i_btest, i_ibset, i_ibclr, i_ishft, for_jibset,
    for_jibclr, for_bjtest, for_bjtest_msf, for_jishft;
Binary<int64_t> k_dim, k_iand, k_ieor, k_ior, k_mod, k_sign, k_btest, k_ibset, k_ibclr, k_ishft, for_kibset,
    for_kibclr, for_bktest, for_bktest_msf, for_kishft;
Ternary<int8_t> b_ishftc, for_i1shftc, b_ibits, f_ibits1;
Ternary<int16_t> h_ishftc, for_iibits, for_iishftc, f_ibits2;
Ternary<int32_t> i_ishftc, for_jibits, for_jishftc;
Ternary<int64_t> k_ishftc, for_kibits, for_kishftc, k_ibits;
Move<int8_t> for_bmvbits;
Move<int16_t> for_imvbits;
Move<int32_t> for_jmvbits;
Move<int64_t> for_kmvbits;
}

namespace {

template <class T>
constexpr int width = 8 * sizeof(T);
template <class T>
constexpr T least = std::numeric_limits<T>::min();
template <class T>
constexpr T greatest = std::numeric_limits<T>::max();
// The cast keeps the low bytes, and the top bit is set at each of the four widths. The sample is
// thus negative everywhere, which exposes a right shift that drags the sign along.
template <class T>
constexpr T sample = static_cast<T>(0x9E3779B9'FF4AFC95);

// Positions, lengths and shifts around every edge.
template <class T>
std::vector<T> counts() {
  // Besides the edges of the type itself, 64 and 65 are here for all widths because the kernels
  // draw their line for ERANGE between them.
  constexpr T w = width<T>;
  return {least<T>, -w - 1, -w, 1 - w, -3, -1, 0, 1, 3, w / 2, w - 3, w - 1, w, w + 1, 64, 65, greatest<T>};
}

// Positions outside the value read as 0. The position is 128 bits wide so that callers can
// subtract or add extreme 64-bit counts without overflow.
template <class T>
bool bit(T i, __int128 pos) {
  return pos >= 0 && pos < width<T> && (i >> pos & 1);
}

// Builds a value by asking the rule for each bit in turn. The rule gets its bit number as
// __int128, so n - shift stays exact even for the least int64_t.
template <class T, class Rule>
T from_bits(Rule rule) {
  uint64_t bits = 0;
  for (int n = 0; n < width<T>; ++n) bits |= uint64_t{rule(__int128{n})} << n;
  return bits;
}

// An empty field still needs a position inside the value: position 0 with length 0 fits, position
// width with length 0 does not.
template <class T>
bool fits(__int128 pos, __int128 len) {
  return pos >= 0 && pos < width<T> && len >= 0 && pos + len <= width<T>;
}

// Only the routine determines the types, so plain literals convert to what it expects. The
// arguments are copies with addresses of their own, and errno is cleared first, so a check must
// follow the call it is about.
template <class T, class... Values>
T call(T (*routine)(const T*, const Values*...), std::type_identity_t<T> x,
       std::type_identity_t<Values>... rest) {
  errno = 0;
  return routine(&x, &rest...);
}

template <class T>
void check_single_bits(Binary<T> set, Binary<T> clear, Binary<T> test, Binary<T> test_msf) {
  for (const T pos : counts<T>()) {
    SCOPED_TRACE(+pos);
    // Zero when the position is out of range, which the next two checks use as the condition: both
    // set and clear then return 0, not the unchanged value.
    const T only = from_bits<T>([&](auto n) { return n == pos; });
    EXPECT_EQ(call(set, sample<T>, pos), only ? sample<T> | only : 0);
    EXPECT_EQ(call(clear, sample<T>, pos), only ? sample<T> & ~only : 0);
    // True is -1 in these routines and 1 in the _msf ones.
    EXPECT_EQ(call(test, sample<T>, pos), -bit(sample<T>, pos));
    EXPECT_EQ(call(test_msf, sample<T>, pos), bit(sample<T>, pos));
  }
}

template <class T>
void check_single_bit_kernels(Binary<T> set, Binary<T> clear, Binary<T> test) {
  for (const T pos : counts<T>()) {
    SCOPED_TRACE(+pos);
    const T only = from_bits<T>([&](auto n) { return n == pos; });
    // Positions from the width up to 64 are no error: no bit is there, so set returns the value
    // unchanged and test returns 0.
    const int code = pos < 0 ? EDOM : pos > 64 ? ERANGE : 0;
    EXPECT_EQ(call(set, sample<T>, pos), code ? 0 : sample<T> | only);
    EXPECT_EQ(errno, code);
    EXPECT_EQ(call(test, sample<T>, pos), bit(sample<T>, pos));
    EXPECT_EQ(errno, code);
    EXPECT_EQ(call(clear, sample<T>, pos), sample<T> & ~only);
    // Clear returns the value even for a bad position, and only the one-byte kernel reports a
    // negative one.
    EXPECT_EQ(errno, sizeof(T) == 1 && pos < 0 ? EDOM : 0);
  }
}

TEST(Bits, SingleBits) {
  check_single_bits(for_iibset, for_iibclr, for_bitest, for_bitest_msf);
  check_single_bits(for_jibset, for_jibclr, for_bjtest, for_bjtest_msf);
  check_single_bits(for_kibset, for_kibclr, for_bktest, for_bktest_msf);
  check_single_bit_kernels(b_ibset, b_ibclr, b_btest);
  check_single_bit_kernels(h_ibset, h_ibclr, h_btest);
  check_single_bit_kernels(i_ibset, i_ibclr, i_btest);
  check_single_bit_kernels(k_ibset, k_ibclr, k_btest);
  // Called directly because the position is null: the value comes back unchanged, with EINVAL.
  EXPECT_EQ(b_ibclr(&sample<int8_t>, nullptr), sample<int8_t>);
  EXPECT_EQ(errno, EINVAL);
}

template <class T>
void check_shift(Binary<T> ishft) {
  for (const T shift : counts<T>()) {
    // Bit n comes from bit n - shift, so a positive shift moves left and a negative one right,
    // with zeros coming in at either end. For the byte 0x95, a shift of -1 gives 0x4A.
    EXPECT_EQ(call(ishft, sample<T>, shift), from_bits<T>([&](auto n) { return bit(sample<T>, n - shift); }))
        << +shift;
  }
}

template <class T>
void check_rotation(Ternary<T> ishftc) {
  for (const T shift : counts<T>()) {
    for (const T size : counts<T>()) {
      const auto source = [&](auto n) {
        // Only the lowest size bits rotate, and a size outside 1 to width moves nothing. The
        // remainder can be negative, hence the second step: n = 0, shift = 1, size = 3 gives -1,
        // then 2, so bit 0 comes from bit 2.
        return fits<T>(0, size) && n < size ? ((n - shift) % size + size) % size : n;
      };
      EXPECT_EQ(call(ishftc, sample<T>, shift, size),
                from_bits<T>([&](auto n) { return bit(sample<T>, source(n)); }))
          << +shift << ' ' << +size;
    }
  }
}

TEST(Bits, ShiftsAndRotations) {
  check_shift(b_ishft);
  for (auto* ishft : {for_iishft, h_ishft}) check_shift(ishft);
  for (auto* ishft : {for_jishft, i_ishft}) check_shift(ishft);
  for (auto* ishft : {for_kishft, k_ishft}) check_shift(ishft);
  for (auto* ishftc : {for_i1shftc, b_ishftc}) check_rotation(ishftc);
  for (auto* ishftc : {for_iishftc, h_ishftc}) check_rotation(ishftc);
  for (auto* ishftc : {for_jishftc, i_ishftc}) check_rotation(ishftc);
  for (auto* ishftc : {for_kishftc, k_ishftc}) check_rotation(ishftc);
  // The size counts as 4, its low 32 bits, instead of being out of range: bit 0 moves right around
  // a four-bit field to bit 3, which is 8.
  EXPECT_EQ(call(k_ishftc, 1, -1, 0x1'0000'0004), 8);
}

// How a routine treats a field that does not fit: return the value unchanged, return 0 with EDOM,
// or promise nothing, in which case such fields are skipped.
enum class OutOfRange { unchanged, refused, unchecked };

template <class T>
void check_field(Ternary<T> ibits, OutOfRange rule) {
  for (const T pos : counts<T>()) {
    for (const T len : counts<T>()) {
      if (rule == OutOfRange::unchecked && !fits<T>(pos, len)) continue;
      // Only a negative position or a length below one is refused. A field that runs past the top
      // is accepted, and its missing bits read as 0.
      const bool refused = rule == OutOfRange::refused && (pos < 0 || len < 1);
      T expected = from_bits<T>([&](auto n) { return !refused && n < len && bit(sample<T>, n + pos); });
      if (rule == OutOfRange::unchanged && !fits<T>(pos, len)) expected = sample<T>;
      EXPECT_EQ(call(ibits, sample<T>, pos, len), expected) << +pos << ' ' << +len;
      EXPECT_EQ(errno, refused ? EDOM : 0);
    }
  }
}

template <class T>
void check_move(Move<T> mvbits) {
  for (const T from_pos : counts<T>()) {
    for (const T len : counts<T>()) {
      for (const T to_pos : counts<T>()) {
        const bool moves = fits<T>(from_pos, len) && fits<T>(to_pos, len);
        T value = sample<T>;
        // Source and target are the same variable, so overlapping fields must be read in full
        // before any bit is written.
        mvbits(&value, &from_pos, &len, &value, &to_pos);
        const auto source = [&](auto n) {
          return moves && n >= to_pos && n - to_pos < len ? n - to_pos + from_pos : n;
        };
        ASSERT_EQ(value, from_bits<T>([&](auto n) { return bit(sample<T>, source(n)); }))
            << +from_pos << ' ' << +len << ' ' << +to_pos;
      }
    }
  }
}

TEST(Bits, Fields) {
  check_field(for_iibits, OutOfRange::unchanged);
  check_field(for_jibits, OutOfRange::unchanged);
  check_field(for_kibits, OutOfRange::unchanged);
  check_field(f_ibits1, OutOfRange::refused);
  check_field(f_ibits2, OutOfRange::refused);
  check_field(k_ibits, OutOfRange::refused);
  check_field(b_ibits, OutOfRange::unchecked);
  check_move(for_bmvbits);
  check_move(for_imvbits);
  check_move(for_jmvbits);
  check_move(for_kmvbits);
}

// Each variable ends its heap block, so that the sanitizer sees any access to the missing half.
TEST(Bits, AMisalignedValueMayBeANarrowerVariable) {
  // The second element lies two bytes past an aligned address, where no aligned int32_t can be.
  // The routines then treat it as a 16-bit variable and extend its sign, hence the negative result
  // below.
  std::vector<int16_t> shorts{0, -0x8000};
  auto* as_four = reinterpret_cast<int32_t*>(&shorts[1]);
  const int32_t three = 3, four = 4;
  EXPECT_EQ(for_jibset(as_four, &three), -0x8000 + 8);
  for_jmvbits(&sample<int32_t>, &four, &four, as_four, &three);
  // Bits 4 to 7 of the sample's low byte 0x95 are 9, stored from bit 3 on.
  EXPECT_EQ(shorts[1], -0x8000 + (9 << 3));

  std::vector<int32_t> words{0, -1};
  const int64_t one = 1, eight = 8;
  // A 64-bit argument aligned to four bytes only is read as 32 bits and extended with zeros,
  // unlike the 16-bit case: the result is positive.
  EXPECT_EQ(for_kibclr(reinterpret_cast<int64_t*>(&words[1]), &one), 0xFFFF'FFFD);
  for_kmvbits(&eight, &one, &eight, reinterpret_cast<int64_t*>(&shorts[1]), &one);
  // Bits 1 to 8 of the number 8 are 4, which lands at bit 1 as 8 and replaces the 9 << 3 stored
  // before.
  EXPECT_EQ(shorts[1], -0x8000 + 8);

  const int16_t whole[] alignas(4) = {0, 1, 2};
  const int32_t seventeen = 17;
  // This routine does read all four bytes at a misaligned address: bit 17 is bit 1 of the next
  // element, 2.
  EXPECT_EQ(for_bjtest(reinterpret_cast<const int32_t*>(whole + 1), &seventeen), -1);
}

template <class T>
void check_counts(Count<T> trailz, Count<T> leadz, Count<T> ilen, Count<T> popcnt, Count<T> poppar) {
  constexpr int w = width<T>;
  // Columns are the value, trailing zeros, leading zeros, length, ones and parity. The length of a
  // negative number is that of its complement: -2 counts like 1 and has length 1. 20 is 10100 in
  // binary, so its row is 2, w - 5, 5, 2, 0.
  const T rows[][6] = {{0, w, w, 0, 0, 0},
                       {-1, 0, 0, 0, w, 0},
                       {20, 2, w - 5, 5, 2, 0},
                       {-2, 1, 0, 1, w - 1, 1},
                       {least<T>, w - 1, 0, w - 1, 1, 1},
                       {greatest<T>, 0, 1, w - 1, w - 1, 1}};
  for (const auto& row : rows) {
    const T i = row[0];
    EXPECT_EQ((std::vector{i, trailz(i), leadz(i), ilen(i), popcnt(i), poppar(i)}),
              std::vector(row, row + 6));
  }
}

TEST(Bits, Counts) {
  check_counts(for_i1trailz, for_i1leadz, for_i1ilen, for_i1popcnt, for_i1poppar);
  check_counts(for_iitrailz, for_iileadz, for_iiilen, for_iipopcnt, for_iipoppar);
  check_counts(for_jitrailz, for_jileadz, for_jiilen, for_jipopcnt, for_jipoppar);
  check_counts(for_kitrailz, for_kileadz, for_kiilen, for_kipopcnt, for_kipoppar);
}

template <class T>
void check_arithmetic(Unary<T> abs, Unary<T> invert, Binary<T> sign, Binary<T> dim, Binary<T> mod,
                      Binary<T> iand, Binary<T> ior, Binary<T> ieor) {
  for (const T x : counts<T>()) {
    // Computed in 128 bits and then cut to T, so the model wraps where the routines must: the
    // magnitude of the least value is that value again, and for int8_t the difference 127 - (-128)
    // = 255 becomes -1.
    const __int128 wide = x;
    const __int128 magnitude = x < 0 ? -wide : wide;
    EXPECT_EQ(call(abs, x), T(magnitude));
    EXPECT_EQ(call(invert, x), T(~x));
    for (const T y : counts<T>()) {
      // Remainder by zero is left out on both sides, as it has no result to compare.
      EXPECT_EQ((std::vector{call(sign, x, y), call(dim, x, y), call(iand, x, y), call(ior, x, y),
                             call(ieor, x, y), y ? call(mod, x, y) : T(0)}),
                (std::vector{T(y < 0 ? -magnitude : magnitude), T(x > y ? wide - y : 0), T(x & y), T(x | y),
                             T(x ^ y), T(y ? wide % y : 0)}))
          << +x << ' ' << +y;
      EXPECT_EQ(errno, 0);
    }
  }
}

TEST(Integers, Arithmetic) {
  check_arithmetic(b_abs, b_not, b_sign, b_dim, b_mod, b_iand, b_ior, b_ieor);
  check_arithmetic(h_abs, h_not, h_sign, h_dim, h_mod, h_iand, h_ior, h_ieor);
  check_arithmetic(i_abs, i_not, i_sign, i_dim, i_mod, i_iand, i_ior, i_ieor);
  check_arithmetic(k_abs, k_not, k_sign, k_dim, k_mod, k_iand, k_ior, k_ieor);
}

}  // namespace
