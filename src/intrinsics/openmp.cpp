/*
 * Supports privatised and reduced arrays in OpenMP regions. A private copy is described by a dense
 * descriptor derived from the shared array's, while a Walk steps through the shared array with
 * whatever strides it has. The copy is laid out first, then filled from the shared array or with
 * the identity of the reduction, and after the region it is scattered back or folded in. A type
 * code selects the element type at run time through with_type, and an operation code selects the
 * operator. Both codes must be the same at the start and the end of a reduction.
 */
#include "qarnel/openmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdlib>
#include <functional>
#include <limits>

#include "intrinsics/array_walk.h"
#include "libfor/core/unaligned.h"
#include "qarnel/memory.h"
#include "quon/quad.h"

using namespace qarnel;

namespace {

// Not std::complex, whose product repairs infinities: a reduction uses the plain formula.
template <class T>
struct Pair {
  // The zero defaults let Pair be built from one number: T{1} in identity becomes 1+0i, the
  // neutral element of multiplication.
  T re = 0;
  T im = 0;

  Pair operator+(Pair z) const { return {re + z.re, im + z.im}; }
  Pair operator-(Pair z) const { return {re - z.re, im - z.im}; }
  Pair operator*(Pair z) const { return {re * z.re - im * z.im, re * z.im + im * z.re}; }
};

template <class T>
constexpr T greatest = std::numeric_limits<T>::max();
// The largest finite REAL(16), written low word first: the exponent is one below the all-ones
// pattern of infinity, and every fraction bit is set.
template <>
constexpr Quad greatest<Quad> = std::bit_cast<Quad>(std::array{~uint64_t{0},
                                                               uint64_t{0x7FFE'FFFF'FFFF'FFFF}});

// lowest() and not min(), which for a floating type is the smallest positive normal value.
template <class T>
constexpr T least = std::numeric_limits<T>::lowest();
template <>
constexpr Quad least<Quad> = -greatest<Quad>;

// Calls use(a value of the type).
template <class Use>
void with_type(uint32_t type, Use use) {
  // The value passed to use is only a carrier for its type. An unknown code aborts, since no
  // element size could be assumed.
  switch (type) {
    case FOR_REDUCE_UNSIGNED1: return use(uint8_t{});
    case FOR_REDUCE_INTEGER1: return use(int8_t{});
    case FOR_REDUCE_UNSIGNED2: return use(uint16_t{});
    case FOR_REDUCE_INTEGER2: return use(int16_t{});
    case FOR_REDUCE_UNSIGNED4: return use(uint32_t{});
    case FOR_REDUCE_INTEGER4: return use(int32_t{});
    case FOR_REDUCE_UNSIGNED8: return use(uint64_t{});
    case FOR_REDUCE_INTEGER8: return use(int64_t{});
    case FOR_REDUCE_REAL4: return use(float{});
    case FOR_REDUCE_REAL8: return use(double{});
    case FOR_REDUCE_REAL16: return use(Quad{});
    case FOR_REDUCE_COMPLEX8: return use(Pair<float>{});
    case FOR_REDUCE_COMPLEX16: return use(Pair<double>{});
    case FOR_REDUCE_COMPLEX32: return use(Pair<Quad>{});
    default: std::abort();
  }
}

template <class T>
T identity(uint32_t operation) {
  if (operation == FOR_REDUCE_ADD || operation == FOR_REDUCE_SUBTRACT) return T{0};
  if (operation == FOR_REDUCE_MULTIPLY) return T{1};
  // Pair has no ordering, so a maximum or minimum of complex elements falls through to the abort.
  if constexpr (std::totally_ordered<T>) {
    if (operation == FOR_REDUCE_MAX) return least<T>;
    if (operation == FOR_REDUCE_MIN) return greatest<T>;
  }
  if constexpr (std::integral<T>) {
    if (operation == FOR_REDUCE_NOTHING && std::same_as<T, uint8_t>) return 0;
    switch (operation) {
      case FOR_REDUCE_AND:
      case FOR_REDUCE_EQV: return 1;
      // AND starts from 1 but IAND from all ones, although reduce combines both with the same
      // bitwise operator: IAND has to preserve every bit of the element.
      case FOR_REDUCE_IAND: return static_cast<T>(-1);
      case FOR_REDUCE_OR:
      case FOR_REDUCE_IOR:
      case FOR_REDUCE_IEOR:
      case FOR_REDUCE_XOR:
      case FOR_REDUCE_NEQV: return 0;
      default: break;
    }
  }
  std::abort();
}

// Equal values and NaNs give the private value p, except that in REAL(16) a NaN leaves the shared one.
constexpr auto maximum = []<class T>(T s, T p) {
  return (std::same_as<T, Quad> ? s <= p : !(s > p)) ? p : s;
};
constexpr auto minimum = []<class T>(T s, T p) {
  return (std::same_as<T, Quad> ? s >= p : !(s < p)) ? p : s;
};

// The private elements lie packed in walk order, so next lives in the lambda's own state and runs
// on from one row to the next. The shared element is the left operand, which matters for
// subtraction. Each update is a separate load and store, so callers must not fold into the same
// array from two threads at once.
template <class T, class Combine>
void fold(const Walk& shared, const void* copy, Combine combine) {
  shared.for_each_row([next = static_cast<const T*>(copy), combine](std::byte* first, Row row) mutable {
    for (int64_t i = 0; i < row.count; ++i) {
      std::byte* element = first + i * row.stride;
      store<T>(element, combine(load_as<T>(element), load(next++)));
    }
  });
}

// Serves the floating-point and complex types; integers prefer the constrained overload below.
template <class T>
void reduce(const Walk& shared, const void* copy, uint32_t operation) {
  if (operation == FOR_REDUCE_ADD) return fold<T>(shared, copy, std::plus{});
  if (operation == FOR_REDUCE_SUBTRACT) return fold<T>(shared, copy, std::minus{});
  if (operation == FOR_REDUCE_MULTIPLY) return fold<T>(shared, copy, std::multiplies{});
  if constexpr (std::totally_ordered<T>) {
    if (operation == FOR_REDUCE_MAX) return fold<T>(shared, copy, maximum);
    if (operation == FOR_REDUCE_MIN) return fold<T>(shared, copy, minimum);
  }
  std::abort();
}

// Only the comparisons see a sign. Arithmetic is done in 64 unsigned bits, where it may wrap.
template <std::integral T>
void reduce(const Walk& shared, const void* copy, uint32_t operation) {
  using Bits = std::make_unsigned_t<T>;
  switch (operation) {
    case FOR_REDUCE_ADD: return fold<Bits>(shared, copy, std::plus<uint64_t>{});
    case FOR_REDUCE_SUBTRACT: return fold<Bits>(shared, copy, std::minus<uint64_t>{});
    // Two 16-bit operands would otherwise be promoted to int, where 65535 * 65535 overflows. In 64
    // bits the product is well defined and the store keeps its low bits.
    case FOR_REDUCE_MULTIPLY: return fold<Bits>(shared, copy, std::multiplies<uint64_t>{});
    case FOR_REDUCE_MAX: return fold<T>(shared, copy, maximum);
    case FOR_REDUCE_MIN: return fold<T>(shared, copy, minimum);
    case FOR_REDUCE_AND:
    case FOR_REDUCE_IAND: return fold<Bits>(shared, copy, std::bit_and{});
    case FOR_REDUCE_OR:
    case FOR_REDUCE_IOR: return fold<Bits>(shared, copy, std::bit_or{});
    case FOR_REDUCE_IEOR:
    case FOR_REDUCE_XOR: return fold<Bits>(shared, copy, std::bit_xor{});
    case FOR_REDUCE_EQV: return fold<Bits>(shared, copy, std::equal_to{});
    case FOR_REDUCE_NEQV: return fold<Bits>(shared, copy, std::not_equal_to{});
    // An unknown operation leaves the shared array as it was, whereas the overload for the other
    // types aborts.
    default: return;
  }
}

const for_array_descriptor& checked(const for_array_descriptor* array) {
  if (array->rank < 0 || array->rank > FOR_MAX_RANK) std::abort();
  return *array;
}

// Sets all but the base address and the size word, and returns the size in bytes.
int64_t lay_out_densely(for_array_descriptor& copy, const for_array_descriptor& shared) {
  copy.element_length = shared.element_length;
  copy.flags = shared.flags;
  copy.rank = shared.rank;
  int64_t stride = shared.element_length;
  uint64_t offset = 0;
  for_array_dimension* next = copy.dimensions;
  for (const for_array_dimension dimension : dimensions(shared)) {
    *next++ = {dimension.extent, stride, dimension.lower_bound};
    // The offset ends up as minus the sum of all strides, whatever the lower bounds are. For
    // extents 3 and 4 with 8-byte elements the strides are 8 and 24, the offset is -32 and the
    // returned size is 96.
    offset -= stride;
    // A negative extent counts as 0, which makes the total size 0.
    stride = wrapping_product(std::max<int64_t>(dimension.extent, 0), stride);
  }
  copy.offset = static_cast<int64_t>(offset);
  return stride;
}

}  // namespace

void* _f90_alloc_private(for_array_descriptor* copy, const for_array_descriptor* shared) {
  lay_out_densely(*copy, checked(shared));
  // The size word is taken over from the shared descriptor here, while _f90_dope_vector_init
  // stores the computed byte count in it.
  copy->size = shared->size;
  copy->base = allocate_packed(*copy);
  return copy->base;
}

void _f90_free_private(const for_array_descriptor* copy) { for__free_vm(copy->base); }

int64_t _f90_dope_vector_init(for_array_descriptor* copy, const for_array_descriptor* shared) {
  copy->size = lay_out_densely(*copy, checked(shared));
  // No memory is attached. The caller has to set the base before the copy and reduction functions
  // use it.
  copy->base = nullptr;
  return copy->size;
}

void _f90_firstprivate_copy(const for_array_descriptor* copy, const for_array_descriptor* shared) {
  // Only the base of the copy is used; the shape comes from the shared array. The same holds for
  // the scatter in _f90_lastprivate_copy.
  Walk(checked(shared)).gather(copy->base);
}

void _f90_lastprivate_copy(const for_array_descriptor* copy, const for_array_descriptor* shared) {
  Walk(checked(shared)).scatter(copy->base);
}

void _f90_reduction_init(const for_array_descriptor* copy, uint32_t operation, uint32_t type) {
  // A scalar of rank 0 keeps the count of 1, and one empty dimension brings it to 0, so nothing is
  // written.
  int64_t count = 1;
  for (const for_array_dimension& dimension : dimensions(checked(copy))) {
    count = wrapping_product(std::max<int64_t>(dimension.extent, 0), count);
  }
  with_type(type, [=, base = copy->base]<class T>(T) {
    const T value = identity<T>(operation);
    for (int64_t i = 0; i < count; ++i) store(static_cast<T*>(base) + i, value);
  });
}

// The shared array comes first here, unlike in the functions above that take both descriptors.
void _f90_reduction_final(const for_array_descriptor* shared, const for_array_descriptor* copy,
                          uint32_t operation, uint32_t type) {
  const Walk walk(checked(shared));
  with_type(type, [&]<class T>(T) { reduce<T>(walk, copy->base, operation); });
}
