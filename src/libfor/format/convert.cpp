/*
 * Converts blocks of unformatted data between memory and file form, by reversing the bytes of each
 * value, by calling a cvt routine for a foreign floating-point format, or both.
 * Conversion::choose() picks the steps for a type and a unit; to_file() and from_file() apply them
 * in opposite order, encoding before reversing on output and reversing before decoding on input.
 * The reversal takes 16 bytes at a time, with SSSE3 where the processor has it and SSE2 otherwise,
 * then finishes value by value. Bytes after the last whole value are not converted.
 */
#include "libfor/format/convert.h"

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cstring>

namespace qarnel {
namespace {

// A foreign format. The IBM and Cray routines see to those formats' byte order themselves.
struct Foreign {
  Conversion::Routine from_ieee = nullptr;
  Conversion::Routine to_ieee = nullptr;
};

constexpr Foreign vax_f{cvt_ieee_single_to_vax_f, cvt_vax_f_to_ieee_single};
constexpr Foreign vax_d{cvt_ieee_double_to_vax_d, cvt_vax_d_to_ieee_double};
constexpr Foreign vax_g{cvt_ieee_double_to_vax_g, cvt_vax_g_to_ieee_double};
constexpr Foreign ibm_short{cvt_ieee_single_to_ibm_short, cvt_ibm_short_to_ieee_single};
constexpr Foreign ibm_long{cvt_ieee_double_to_ibm_long, cvt_ibm_long_to_ieee_double};
constexpr Foreign cray{cvt_ieee_double_to_cray, cvt_cray_to_ieee_double};

// How a file holds an IEEE value. Quads are IEEE in every file, and no Cray format has four bytes.
Foreign file_format(for_convert_kind kind, std::size_t size) {
  if (size == 16) return {};
  const bool single = size == 4;
  switch (kind) {
    case for_convert_kind::vax_d:
    case for_convert_kind::fdx: return single ? vax_f : vax_d;
    case for_convert_kind::vax_g:
    case for_convert_kind::fgx: return single ? vax_f : vax_g;
    case for_convert_kind::ibm: return single ? ibm_short : ibm_long;
    case for_convert_kind::cray: return single ? Foreign{} : cray;
    default: return {};
  }
}

Foreign memory_format(int type_code) {
  if (type_code == FOR_TYPE_REAL_VAX_F || type_code == FOR_TYPE_COMPLEX_VAX_F) return vax_f;
  return type_code == FOR_TYPE_REAL_VAX_D || type_code == FOR_TYPE_COMPLEX_VAX_D ? vax_d : vax_g;
}

// SSE2, which every x86-64 has, shuffles nothing smaller than 16 bits; shifts do the rest.
template <std::size_t Size>
__m128i reverse_each(__m128i block) {
  // Works from large parts to small: halves of the block for 16-byte values, then 16-bit words,
  // then the bytes of each word. Four bytes 01 02 03 04 become 03 04 01 02, then 04 03 02 01.
  constexpr int order = Size == 4 ? _MM_SHUFFLE(2, 3, 0, 1) : _MM_SHUFFLE(0, 1, 2, 3);
  if constexpr (Size == 16) block = _mm_shuffle_epi32(block, _MM_SHUFFLE(1, 0, 3, 2));
  if constexpr (Size > 2) block = _mm_shufflehi_epi16(_mm_shufflelo_epi16(block, order), order);
  return _mm_or_si128(_mm_slli_epi16(block, 8), _mm_srli_epi16(block, 8));
}

// Converts `Step` bytes at a time while they last, and returns how many it has done in all.
template <std::size_t Size, std::size_t Step>
std::size_t reverse_steps(const char* from, char* to, std::size_t done, std::size_t bytes) {
  for (; bytes - done >= Step; done += Step) {
    // A step below 16 bytes fills the low end of the block, and the shuffles for such sizes keep
    // it there. Loading before storing lets `from` equal `to`.
    __m128i block = _mm_setzero_si128();
    std::memcpy(&block, from + done, Step);
    block = reverse_each<Size>(block);
    std::memcpy(to + done, &block, Step);
  }
  return done;
}

// With SSSE3, which nearly every x86-64 has, one shuffle does the work of five.
template <std::size_t Size>
[[gnu::target("ssse3")]] std::size_t shuffle_blocks(const char* from, char* to, std::size_t bytes) {
  const __m128i order = [] {
    alignas(16) char bytes_in_order[sizeof(__m128i)];
    for (std::size_t i = 0; i < sizeof bytes_in_order; ++i)
      bytes_in_order[i] = static_cast<char>(i - i % Size + Size - 1 - i % Size);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes_in_order));
  }();
  std::size_t done = 0;
  for (; bytes - done >= sizeof(__m128i); done += sizeof(__m128i)) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done), _mm_shuffle_epi8(block, order));
  }
  return done;
}

template <std::size_t Size>
std::size_t reverse_values(const char* from, char* to, std::size_t bytes) {
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  // Whole blocks come first, then single values: 44 bytes of four-byte values make 32 in blocks
  // and 12 in three steps.
  const std::size_t done = shuffles ? shuffle_blocks<Size>(from, to, bytes)
                                    : reverse_steps<Size, sizeof(__m128i)>(from, to, 0, bytes);
  return reverse_steps<Size, Size>(from, to, done, bytes);
}

std::size_t reverse_values(std::size_t size, const char* from, char* to, std::size_t bytes) {
  switch (size) {
    case 2: return reverse_values<2>(from, to, bytes);
    case 4: return reverse_values<4>(from, to, bytes);
    case 8: return reverse_values<8>(from, to, bytes);
    default: return reverse_values<16>(from, to, bytes);
  }
}

void copy_block(const char* from, char* to, std::size_t bytes) {
  if (from != to && bytes != 0) std::memcpy(to, from, bytes);
}

}  // namespace

void Conversion::choose(int type_code, DataRepresentation representation) {
  const TypeInfo type = item_types[type_code];
  if (type.size < 2) return;
  const bool native = representation.kind == for_convert_kind::native;
  if (type.kind == TypeKind::ieee_real) {
    const Foreign format = file_format(representation.kind, type.size);
    encode_ = format.from_ieee;
    decode_ = format.to_ieee;
  } else if (type.kind == TypeKind::vax_real && native) {
    // The item is VAX in memory and IEEE in the file, so the two directions trade places.
    const Foreign format = memory_format(type_code);
    encode_ = format.to_ieee;
    decode_ = format.from_ieee;
  }
  // An eight-byte real on a big-endian IBM unit is encoded but not reversed here, while a
  // four-byte integer on the same unit is reversed and not encoded.
  reverses_ = representation.big_endian && (native || type.size == 16 || is_integer_or_logical(type_code));
  // Needs the fields set above. Without a conversion size_ stays 1, which lets callers cut the
  // bytes anywhere.
  if (needed()) size_ = type.size;
}

void Conversion::reorder(const char* from, char* to, std::size_t bytes) const {
  const std::size_t done = reverses_ ? reverse_values(size_, from, to, bytes) : 0;
  copy_block(from + done, to + done, bytes - done);
}

std::size_t Conversion::to_file(const char* from, char* to, std::size_t bytes) const {
  std::size_t failures = 0;
  if (encode_) {
    std::size_t done = 0;
    for (; bytes - done >= size_; done += size_)
      failures += encode_(from + done, 0, to + done) != cvt_float_normal;
    copy_block(from + done, to + done, bytes - done);
    // The encoded values are now in `to`, so the reversal must work on them in place, not on the
    // original.
    from = to;
  }
  reorder(from, to, bytes);
  return failures;
}

std::size_t Conversion::from_file(const char* from, char* to, std::size_t bytes) const {
  reorder(from, to, bytes);
  if (!decode_) return 0;
  std::size_t failures = 0;
  for (std::size_t done = 0; bytes - done >= size_; done += size_) {
    // Decoding goes through a buffer so that a failure leaves the bytes in `to` as reorder() put
    // them.
    char result[max_value_size];
    if (decode_(to + done, 0, result) == cvt_float_normal) {
      std::memcpy(to + done, result, size_);
    } else {
      ++failures;
    }
  }
  return failures;
}

}  // namespace qarnel
