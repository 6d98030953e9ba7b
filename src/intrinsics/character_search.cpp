// INDEX, SCAN and VERIFY.
#include <emmintrin.h>

#include <bit>
#include <bitset>
#include <cstring>

#include "intrinsics/blanks.h"
#include "libfor/core/memory.h"
#include "libfor/core/unaligned.h"
#include "qarnel/characters.h"

using namespace qarnel;

namespace {

constexpr size_t none = std::string_view::npos;

// The interface counts from 1 with 0 for none, which is just where `none` wraps to.
int32_t position(size_t index) { return static_cast<int32_t>(index + 1); }

// A bit for each of 16 characters: whether it is `wanted`.
unsigned equal_lanes(const char* characters, char wanted) {
  // The lowest bit stands for the first character.
  return _mm_movemask_epi8(_mm_cmpeq_epi8(load_as<__m128i>(characters), _mm_set1_epi8(wanted)));
}

// Tries 16 places at once, and compares in full only where both ends of the part match.
size_t find_first(std::string_view text, std::string_view part) {
  // An empty part matches at the start; returning here also keeps the subtraction below from
  // wrapping.
  if (part.empty()) return 0;
  const size_t last = part.size() - 1;
  size_t start = 0;
  // The bound covers the load at start + last, which reaches furthest into the text.
  for (; start + last + sizeof(__m128i) <= text.size(); start += sizeof(__m128i)) {
    // For the part "abd" in a text that starts with "abcabd", 'a' stands at places 0 and 3, but
    // only place 3 has a 'd' two further on.
    unsigned places = equal_lanes(&text[start], part.front()) & equal_lanes(&text[start + last], part.back());
    // Clearing the lowest set bit each time tries the places from left to right.
    for (; places != 0; places &= places - 1) {
      const size_t place = start + std::countr_zero(places);
      // The last character is left out because the masks have already matched it.
      if (std::memcmp(&text[place], part.data(), last) == 0) return place;
    }
  }
  // Too few characters are left for a full load, so the plain search takes the remaining places.
  return text.find(part, start);
}

// Knuth-Morris-Pratt from the right, in linear time. `borders` has room for one entry a character of part.
size_t find_last_linear(std::string_view text, std::string_view part, uint32_t* borders) {
  const auto reversed = part.rbegin();
  // Takes the number of characters matched so far to the number matched after `next`, falling back
  // to ever shorter borders on a mismatch.
  const auto extend = [&](uint32_t matched, char next) {
    while (matched > 0 && reversed[matched] != next) matched = borders[matched - 1];
    return matched + (reversed[matched] == next);
  };
  borders[0] = 0;
  // An entry is the length of the longest proper prefix of the reversed part that also ends at
  // that character; "aba" gives 0, 0, 1. Each one needs only earlier entries.
  for (uint32_t i = 1; i < part.size(); ++i) borders[i] = extend(borders[i - 1], reversed[i]);

  uint32_t matched = 0;
  for (size_t i = text.size(); i-- > 0;) {
    matched = extend(matched, text[i]);
    // The text is read from its end, so the first full match is the rightmost one, and i is where
    // it starts.
    if (matched == part.size()) return i;
  }
  return none;
}

size_t find_last(std::string_view text, std::string_view part) {
  Vector<uint32_t, 64> borders;
  // The plain search can take quadratic time, but needs no memory.
  if (part.empty() || part.size() > text.size() || failed(borders.resize(part.size())))
    return text.rfind(part);
  return find_last_linear(text, part, borders.data());
}

enum class Wanted : bool { outside_set, in_set };

// Returns a position counted from 1, or 0 for none. An empty set makes every character count as
// outside it.
int32_t find_character(std::string_view text, std::string_view set, Wanted wanted, bool back) {
  std::bitset<256> members;
  // Going through unsigned char keeps the codes from 128 up within the 256 bits.
  for (const unsigned char c : set) members[c] = true;
  const auto matches = [&](unsigned char c) { return members[c] == (wanted == Wanted::in_set); };
  // The distance to rend is already a position from 1: a match on the last of 3 characters gives
  // 3, and no match gives 0.
  if (back) return static_cast<int32_t>(text.rend() - std::find_if(text.rbegin(), text.rend(), matches));
  const auto found = std::ranges::find_if(text, matches);
  return found == text.end() ? 0 : position(found - text.begin());
}

}  // namespace

int32_t for_index(const char* text, int32_t length, const char* part, int32_t part_length) {
  return position(find_first(as_text(text, length), as_text(part, part_length)));
}

int32_t for_index_ssll(const char* text, const char* part, int32_t length, int32_t part_length) {
  return for_index(text, length, part, part_length);
}

int32_t for_index_back(const char* text, int32_t length, const char* part, int32_t part_length) {
  return position(find_last(as_text(text, length), as_text(part, part_length)));
}

int32_t for_f90_index(const char* text, int32_t length, const char* part, int32_t part_length, int32_t back) {
  return (back ? for_index_back : for_index)(text, length, part, part_length);
}

// Counts from 0, with -1 for none.
int32_t for_string_index(const char* text, int32_t length, const char* part, int32_t part_length) {
  return for_index(text, length, part, part_length) - 1;
}

int32_t for_f90_scan(const char* text, int32_t length, const char* set, int32_t set_length, int32_t back) {
  return find_character(as_text(text, length), as_text(set, set_length), Wanted::in_set, back);
}

int32_t for_scan_back(const char* text, int32_t length, const char* set, int32_t set_length) {
  return for_f90_scan(text, length, set, set_length, true);
}

int32_t for_string_search(const char* text, int32_t length, const char* set, int32_t set_length) {
  return for_f90_scan(text, length, set, set_length, false) - 1;
}

// The result is 0 when the set covers the whole text.
int32_t for_f90_verify(const char* text, int32_t length, const char* set, int32_t set_length, int32_t back) {
  return find_character(as_text(text, length), as_text(set, set_length), Wanted::outside_set, back);
}

int32_t for_verify_back(const char* text, int32_t length, const char* set, int32_t set_length) {
  return for_f90_verify(text, length, set, set_length, true);
}

int32_t for_string_verify(const char* text, int32_t length, const char* set, int32_t set_length) {
  return for_f90_verify(text, length, set, set_length, false) - 1;
}
