// Copy-in, copy-out and the OpenMP routines, called as compiled code calls them: a descriptor is just as
// many words as its rank needs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

extern "C" {
int64_t for_contig_array(const int64_t*);
// The result goes back to for_array_copy_out with the same descriptor, even when it is the array's
// own address because nothing had to be packed.
void* for_array_copy_in(const int64_t*);
void for_array_copy_out(void*, const int64_t*);
void* _f90_alloc_private(int64_t*, const int64_t*);
int64_t _f90_dope_vector_init(int64_t*, const int64_t*);
void _f90_free_private(const int64_t*);
void _f90_firstprivate_copy(const int64_t*, const int64_t*);
void _f90_lastprivate_copy(const int64_t*, const int64_t*);
// The operation comes before the type and both are uint32_t, so a swap still compiles; the helpers
// below take the type first.
void _f90_reduction_init(const int64_t*, uint32_t, uint32_t);
void _f90_reduction_final(const int64_t*, const int64_t*, uint32_t, uint32_t);
}

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using Words = std::vector<int64_t>;
using Bytes = std::vector<uint8_t>;

struct Dimension {
  int64_t extent;
  int64_t stride;
  int64_t lower_bound = -5;
};

// Lays out address, element length in bytes, 99, flags, rank and 77, then extent, stride in bytes
// and lower bound per dimension. 99 and 77 are filler that shows whether a routine kept or
// replaced those words. The storage must outlive the result, which holds only its address.
Words describe(const void* base, int64_t length, const std::vector<Dimension>& shape, int64_t flags = 1) {
  Words words{std::bit_cast<int64_t>(base), length, 99, flags, std::ssize(shape), 77};
  for (const Dimension& d : shape) words.insert(words.end(), {d.extent, d.stride, d.lower_bound});
  // Asks for a block that ends with the last dimension, so that reading one dimension too many
  // leaves it.
  words.shrink_to_fit();
  return words;
}

// A random section, with gaps that need not be whole elements, and the offset of each of its bytes.
struct Section {
  explicit Section(std::mt19937& random) : length(1 + random() % 70) {
    int64_t span = length;
    for (int64_t i = 0; i < length; ++i) offsets.push_back(i);
    for (int rank = 1 + random() % 7; rank > 0; --rank) {
      const int64_t extent = 1 + random() % 3;
      // A distance is at least the span of everything inside it, so no two elements share a byte
      // and each offset occurs once.
      const int64_t distance = span + (random() % 2 ? 0 : random() % 9);
      const int64_t stride = random() % 4 ? distance : -distance;
      const size_t inner = offsets.size();
      // Reads offsets that this same loop has appended, so each copy is derived from the one
      // before. Length 2 with extent 3 and stride 5 gives 0 1 5 6 10 11, the first dimension
      // varying fastest, as in the packed form.
      for (size_t i = 0; i < (extent - 1) * inner; ++i) offsets.push_back(offsets[i] + stride);
      // A negative stride walks down from the first element, so that element moves up until the
      // lowest byte of the section is at index 0.
      if (stride < 0) start += (extent - 1) * distance;
      shape.push_back({extent, stride});
      span = extent * distance;
    }
    storage.resize(span);
    for (uint8_t& byte : storage) byte = random();
  }

  Words descriptor() const { return describe(&storage[start], length, shape); }

  // Checks the packed elements, changes them, and returns what the storage must become.
  Bytes check_and_change(void* elements) const {
    auto* packed = static_cast<uint8_t*>(elements);
    // A copy, because the packed elements may be the storage itself when the section is
    // contiguous.
    Bytes expected = storage;
    size_t wrong = 0;
    for (const int64_t offset : offsets) {
      wrong += *packed != expected[start + offset];
      *packed++ = ++expected[start + offset];
    }
    EXPECT_EQ(wrong, 0U);
    return expected;
  }

  int64_t length;
  int64_t start = 0;
  std::vector<Dimension> shape;
  Words offsets;
  Bytes storage;
};

TEST(ArrayCopy, MovesExactlyTheBytesOfAnySection) {
  std::mt19937 random(1);
  for (int round = 0; round < 400 && !HasFailure(); ++round) {
    SCOPED_TRACE(round);
    Section section(random);
    const Words shared = section.descriptor();

    void* temporary = for_array_copy_in(shared.data());
    Bytes expected = section.check_and_change(temporary);
    for_array_copy_out(temporary, shared.data());
    // Compares the whole storage, so a byte written into a gap fails as surely as an element that
    // was not copied back.
    EXPECT_EQ(section.storage, expected);

    Words copy(shared.size());
    void* elements = _f90_alloc_private(copy.data(), shared.data());
    _f90_firstprivate_copy(copy.data(), shared.data());
    expected = section.check_and_change(elements);
    _f90_lastprivate_copy(copy.data(), shared.data());
    _f90_free_private(copy.data());
    EXPECT_EQ(section.storage, expected);
  }
}

// Contiguous means that the first stride equals the length and each further one equals the
// previous stride times its extent, as 12 = 3 * 4 does. Extents of one or less do not excuse a
// wrong stride, while flag 4 overrides the strides altogether.
TEST(ArrayCopy, OnlyWhatIsNotContiguousGetsATemporary) {
  const struct {
    int64_t length;
    std::vector<Dimension> shape;
    int64_t flags;
    bool contiguous;
  } cases[] = {
      {4, {{3, 4}, {2, 12}}, 0, true},
      {4, {{3, 8}}, 4, true},
      {4, {{3, 4}, {2, 16}}, 3, false},
      {4, {{1, 8}}, 0, false},
      {4, {{3, 8}, {0, 24}}, 0, false},
      {4, {{-2, 8}, {-3, 24}}, 0, false},
      {0, {{INT64_MAX, 8}}, 0, false},
      {4, std::vector(8, Dimension{1, 4}), 0, true},
      {4, {}, 0, true},
  };
  int32_t array[8] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const Words descriptor = describe(array, c.length, c.shape, c.flags);
    EXPECT_EQ(for_contig_array(descriptor.data()), c.contiguous);
    void* elements = for_array_copy_in(descriptor.data());
    // Holds for the empty sections too: they get a temporary that is not null.
    EXPECT_NE(elements, nullptr);
    EXPECT_EQ(elements == array, c.contiguous);
    for_array_copy_out(elements, descriptor.data());
  }
}

TEST(ArrayCopyDeathTest, BadRankAndImpossibleSizeAreSevere) {
  char byte = 0;
  // Rank eight is refused only here, where stride 2 calls for packing; the contiguous rank-eight
  // case above passes.
  const Words rank_eight = describe(&byte, 1, std::vector(8, Dimension{1, 2}));
  EXPECT_EXIT(for_array_copy_in(rank_eight.data()), ExitedWithCode(8), "for_array_descriptor, line 215");

  // The element count is 2^64, which wraps to 0 in 64 bits and must not be taken for an empty
  // array. Copy-in ends the program, while _f90_alloc_private returns null and leaves the decision
  // to its caller.
  const Words huge = describe(&byte, 1, {{1LL << 32, 0}, {1LL << 32, 0}});
  EXPECT_DEATH(for_array_copy_in(huge.data()), "severe .718.: Cannot allocate array temporary");
  Words copy(huge.size());
  EXPECT_EQ(_f90_alloc_private(copy.data(), huge.data()), nullptr);
}

TEST(PrivateCopy, IsLaidOutDensely) {
  const Words shared = describe(nullptr, 8, {{3, -16, 0}, {5, 400, 7}}, 0x41);
  Words copy(shared.size(), -1);
  // 120 is 3 * 5 elements of 8 bytes. The copy gets strides of its own, 8 and 3 * 8 = 24, whatever
  // the shared ones are; the third word becomes -(8 + 24), and flags and lower bounds are carried
  // over.
  EXPECT_EQ(_f90_dope_vector_init(copy.data(), shared.data()), 120);
  EXPECT_THAT(copy, ElementsAre(0, 8, -32, 0x41, 2, 120, 3, 8, 0, 5, 24, 7));

  const void* base = _f90_alloc_private(copy.data(), shared.data());
  // Allocation replaces the size in the sixth word with the shared descriptor's 77.
  EXPECT_THAT(copy, ElementsAre(std::bit_cast<int64_t>(base), 8, -32, 0x41, 2, 77, 3, 8, 0, 5, 24, 7));
  _f90_free_private(copy.data());

  EXPECT_EQ(_f90_dope_vector_init(copy.data(), describe(nullptr, 8, {}).data()), 8);
  // Two negative extents make an empty array, not one of (-1) * (-1) elements.
  EXPECT_EQ(_f90_dope_vector_init(copy.data(), describe(nullptr, 8, {{-1, 8}, {-1, 8}}).data()), 0);
}

enum Operation : uint32_t { add = 1, multiply, subtract, maximum, minimum };

// Starts from an uninitialized value, described with rank 0, so the result can only come from the
// routine.
template <class T>
T identity(uint32_t type, uint32_t operation) {
  T value;
  _f90_reduction_init(describe(&value, sizeof(T), {}).data(), operation, type);
  return value;
}

// Of one shared element at an odd address.
template <class T>
T folded(uint32_t type, uint32_t operation, T shared, T own) {
  Bytes bytes(1 + sizeof(T));
  std::memcpy(&bytes[1], &shared, sizeof(T));
  _f90_reduction_final(describe(&bytes[1], sizeof(T), {}).data(), describe(&own, sizeof(T), {}).data(),
                       operation, type);
  std::memcpy(&shared, &bytes[1], sizeof(T));
  return shared;
}

template <class T>
void check_integer_reductions(uint32_t type) {
  SCOPED_TRACE(type);
  using Limits = std::numeric_limits<T>;
  const int64_t identities[] = {0, 1, 0, int64_t(Limits::min()), int64_t(Limits::max()), 1, 0, -1, 0, 0,
                                0, 1, 0};
  // -3 converted to an unsigned type exceeds 6, so maximum and minimum change places; as -3 + 6 =
  // 3, the minimum is 3 - larger.
  const int64_t larger = Limits::is_signed ? 6 : -3;
  const int64_t results[] = {-3, 3, -18, -9, larger, 3 - larger, 4, -1, 4, -1, -5, -5, 0, 1, -3};
  for (uint32_t op = 1; op <= 13; ++op) EXPECT_EQ(identity<T>(type, op), T(identities[op - 1])) << op;
  // Codes 0 and 14 lie just outside the operations and leave the shared -3 as it was. Subtract
  // takes the private value away: -3 - 6 = -9.
  for (uint32_t op = 0; op <= 14; ++op) EXPECT_EQ(folded<T>(type, op, -3, 6), T(results[op])) << op;
  EXPECT_EQ(folded<T>(type, add, Limits::max(), 1), Limits::min());
  // The product wraps: for int8_t, 127 * 127 = 16129 = 63 * 256 + 1.
  EXPECT_EQ(folded<T>(type, multiply, Limits::max(), Limits::max()), T(1));
}

TEST(Reduction, Integers) {
  check_integer_reductions<uint8_t>(1);
  check_integer_reductions<int8_t>(2);
  check_integer_reductions<uint16_t>(3);
  check_integer_reductions<int16_t>(4);
  check_integer_reductions<uint32_t>(5);
  check_integer_reductions<int32_t>(6);
  check_integer_reductions<uint64_t>(7);
  check_integer_reductions<int64_t>(8);
  EXPECT_EQ(identity<uint8_t>(1, 0), 0);
}

template <class T>
void check_real_reductions(uint32_t real, uint32_t complex, T huge) {
  SCOPED_TRACE(real);
  const T identities[] = {0, 1, 0, -huge, huge};
  const T results[] = {3, -18, -9, 6, -3};
  for (uint32_t op = add; op <= minimum; ++op) {
    EXPECT_TRUE(identity<T>(real, op) == identities[op - 1]) << op;
    EXPECT_TRUE(folded<T>(real, op, -3, 6) == results[op - 1]) << op;
  }
  for (const Operation op : {maximum, minimum}) {
    // With a NaN on either side, the 4- and 8-byte kinds take the private value and the 16-byte
    // kind keeps the shared one. Equal values, as with the two zeros below, yield the private one
    // in all three.
    const bool keeps_shared = sizeof(T) == 16;
    EXPECT_EQ(folded<T>(real, op, 1, NAN) == 1, keeps_shared);
    EXPECT_EQ(folded<T>(real, op, NAN, 1) == 1, !keeps_shared);
    EXPECT_TRUE(std::signbit(static_cast<double>(folded<T>(real, op, 0.0, -0.0))));
  }
  using Z = std::array<T, 2>;
  EXPECT_TRUE((identity<Z>(complex, multiply) == Z{1, 0}));
  EXPECT_TRUE((folded<Z>(complex, add, {1, 2}, {3, 5}) == Z{4, 7}));
  EXPECT_TRUE((folded<Z>(complex, subtract, {1, 2}, {3, 5}) == Z{-2, -3}));
  // (1 + 2i)(3 + 5i) = (3 - 10) + (5 + 6)i, so real and imaginary parts cannot be folded
  // separately.
  EXPECT_TRUE((folded<Z>(complex, multiply, {1, 2}, {3, 5}) == Z{-7, 11}));
}

TEST(Reduction, RealAndComplex) {
  check_real_reductions(9, 20, std::numeric_limits<float>::max());
  check_real_reductions(10, 21, std::numeric_limits<double>::max());
  // The largest finite value, built from its bits with the low word first: the exponent field 7FFE
  // is one below that of infinity.
  check_real_reductions(13, 23, std::bit_cast<__float128>(std::array<int64_t, 2>{-1, 0x7FFEFFFFFFFFFFFF}));
}

TEST(Reduction, CoversASectionAndNothingElse) {
  int32_t shared[] = {10, 20, 30, 40, 50, 60, 70, 80};
  int32_t own[] = {9, 9, 9, 9, 9};
  const Words copy = describe(own, 4, {{2, 4}, {2, 8}});
  // Must write nothing, although the extents multiply to 5; the trailing 9 would show a fifth
  // element being cleared.
  _f90_reduction_init(describe(own, 4, {{-1, 4}, {-5, 4}}).data(), add, 6);
  _f90_reduction_init(copy.data(), multiply, 6);
  EXPECT_THAT(own, ElementsAre(1, 1, 1, 1, 9));

  own[1] = 2, own[2] = 3, own[3] = 4;
  // Byte offsets 0, -8, 20 and 12 from shared + 2 are the indices 2, 0, 7 and 5, which receive 1,
  // 2, 3 and 4 in that order.
  _f90_reduction_final(describe(shared + 2, 4, {{2, -8}, {2, 20}}).data(), copy.data(), add, 6);
  EXPECT_THAT(shared, ElementsAre(12, 20, 31, 40, 50, 64, 70, 83));
}

// The codes are checked before the extent, so a bad pair aborts even with nothing to reduce.
TEST(ReductionDeathTest, UnsuitableCodesAbortEvenWithoutElements) {
  const Words empty = describe(nullptr, 8, {{0, 8}});
  EXPECT_DEATH(_f90_reduction_init(empty.data(), add, 11), "");
  EXPECT_DEATH(_f90_reduction_init(empty.data(), 0, 2), "");
  EXPECT_DEATH(_f90_reduction_final(empty.data(), empty.data(), 6, 10), "");
  EXPECT_DEATH(_f90_reduction_final(empty.data(), empty.data(), maximum, 20), "");
}

}  // namespace
