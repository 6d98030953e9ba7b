// Values to and from the text of one field, as the rest of the library calls them. The flags and statuses
// are those of "qarnel/cvt.h". Unlike its entry points, these trust radixes and options to be valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "qarnel/cvt.h"

namespace qarnel::cvt {

using Status = cvt_text_status;

// Whether a writer's field holds the value.
constexpr bool written(Status status) {
  return status == cvt_ok || status == cvt_wrote_nan || status == cvt_wrote_infinity;
}

// These fill the whole field, from the right. An empty field is a success.
Status write_signed(std::int64_t value, int min_digits, bool plus_sign, std::span<char> field);
Status write_unsigned(std::uint64_t value, int radix, int min_digits, std::span<char> field);
Status write_bytes(std::span<const std::byte> bytes, int radix, int min_digits, std::span<char> field);
Status write_logical(bool value, std::span<char> field);

// A failure leaves zero in `value`, and in `bytes` what was stored so far. For bytes the radix is 2, 8 or 16.
Status read_signed(std::string_view text, std::uint32_t options, std::int64_t& value);
Status read_unsigned(std::string_view text, int radix, std::uint32_t options, std::uint64_t& value);
Status read_bytes(std::string_view text, int radix, std::uint32_t options, std::span<std::byte> bytes);
Status read_logical(std::string_view text, bool& value);

// An edit descriptor for reals, with the modes in force. Input reads neither `width` nor the last two.
struct RealEdit {
  std::uint32_t flags = cvt_extended;
  std::uint64_t extended = 0;
  int width = 0;
  int digits = 0;
  int scale = 0;
  int exponent_digits = 0;  // 0 leaves it to the value
  int integer_limit = 0;    // 0 is none
};

// `size` is 4, 8 or 16, and the value needs no alignment. The field has `edit.width` bytes.
Status write_real(const void* value, std::size_t size, const RealEdit& edit, char* field);

// Returns cvt_ok or cvt_rejected, and stores a value either way.
Status read_real(std::string_view text, const RealEdit& edit, void* value, std::size_t size);

}  // namespace qarnel::cvt
