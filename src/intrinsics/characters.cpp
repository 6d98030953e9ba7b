// Assigning, joining, adjusting and comparing character values.
#include "qarnel/characters.h"

#include <functional>
#include <span>

#include "intrinsics/blanks.h"
#include "libfor/core/memory.h"
#include "libfor/core/report.h"
#include "libfor/core/unaligned.h"

using namespace qarnel;

namespace {

// Unlike memmove and memset, these take the null address of an empty string.
using Characters = std::char_traits<char>;

// A negative length gives an empty variable, through the clamp in as_text.
std::span<char> as_variable(char* address, int64_t length) {
  return {address, as_text(address, length).size()};
}

// Stores as much of the text as fits, and returns the room that is left.
std::span<char> put(std::span<char> room, std::string_view text) {
  const size_t count = std::min(room.size(), text.size());
  // The move allows source and target to overlap. Text that does not fit is cut off: "abcdef" in a
  // room of 4 leaves "abcd" and no room.
  Characters::move(room.data(), text.data(), count);
  return room.subspan(count);
}

void pad(std::span<char> room, char filler = ' ') { Characters::assign(room.data(), room.size(), filler); }

// Once the variable is full, later sources add nothing and the padding is empty.
void join(std::span<char> room, std::span<const for_concat_source> sources) {
  for (const for_concat_source& source : sources) room = put(room, as_text(source.text, source.length));
  pad(room);
}

bool overlaps(std::span<char> target, const for_concat_source& source) {
  const std::string_view text = as_text(source.text, source.length);
  // std::less orders even pointers into unrelated storage, where the plain operator promises
  // nothing. Two ranges overlap when each begins before the other ends.
  const std::less<const char*> before;
  return before(text.data(), target.data() + target.size()) &&
         before(target.data(), text.data() + text.size());
}

size_t common_prefix(std::string_view a, std::string_view b) {
  const size_t limit = std::min(a.size(), b.size());
  size_t i = 0;
  // A differing word stops this loop, and the next one finds the exact character within it.
  while (i + sizeof(TextWord) <= limit && load_as<TextWord>(&a[i]) == load_as<TextWord>(&b[i]))
    i += sizeof(TextWord);
  while (i < limit && a[i] == b[i]) ++i;
  return i;
}

// Below, at or above 0 as a is to b, the shorter being padded with blanks.
template <class Byte>
int compare(std::string_view a, std::string_view b) {
  // After the common prefix either the first characters differ or one text is used up. In the
  // second case the blanks of the other equal the padding, so its first nonblank decides: "ab"
  // against "ab  c" compares ' ' with 'c' and gives 32 - 99 = -67.
  const size_t same = common_prefix(a, b);
  a.remove_prefix(same);
  b.remove_prefix(same);
  if (a.empty())
    b = without_leading_blanks(b);
  else if (b.empty())
    a = without_leading_blanks(a);
  const auto first = [](std::string_view text) -> Byte { return text.empty() ? ' ' : text.front(); };
  // Byte sets the order of codes from 128 up: above the others when unsigned, below them when
  // signed. The operands widen to int, so the difference cannot overflow.
  return first(a) - first(b);
}

}  // namespace

void for_cpystr(char* target, int64_t target_length, const char* source, int64_t source_length,
                int32_t zero_fill) {
  // The text is moved before the padding is written, so a source that overlaps the target is read
  // intact.
  pad(put(as_variable(target, target_length), as_text(source, source_length)), zero_fill ? '\0' : ' ');
}

void for_concat(const for_concat_source* sources, int32_t count, char* target, int64_t target_length) {
  const std::span list(sources, std::max(count, 0));
  const std::span variable = as_variable(target, target_length);
  // Joining in place would spoil an assignment such as a = b // a, where storing b overwrites the
  // a still to be read. Only then is the work buffer needed.
  if (std::ranges::none_of(list, std::bind_front(overlaps, variable))) return join(variable, list);

  Vector<char, 256> work;
  // On failure the target keeps its old value.
  if (Error e = work.resize(variable.size()); failed(e)) return report(e);
  join(work, list);
  // The work buffer is as long as the target and already padded, so this fills the target
  // entirely.
  put(variable, view(work));
}

int32_t for_length(const char* /*text*/, int32_t length) { return length; }

// The character keeps only the low eight bits, but the whole code is returned: 321 stores 'A',
// which is 65, and returns 321.
int32_t for_char(char* result, int32_t /*result_length*/, const int32_t* code) {
  const int32_t value = load(code);
  *result = static_cast<char>(value);
  return value;
}

// The character is read as signed, so codes from 128 up come out negative.
int32_t for_ichar(const char* text) { return load_as<int8_t>(text); }

int32_t for_len_trim(const char* text, int32_t length) {
  return static_cast<int32_t>(without_trailing_blanks(as_text(text, length)).size());
}

// The result is not padded. It must have room for the trimmed text, whose length is returned.
int32_t for_trim(char* result, int32_t /*result_length*/, const char* text, int32_t length) {
  const int32_t trimmed = for_len_trim(text, length);
  Characters::move(result, text, trimmed);
  return trimmed;
}

// The result is taken to be as long as the text, since its own length is ignored.
void for_adjustl(char* result, int32_t /*result_length*/, const char* text, int32_t length) {
  pad(put(as_variable(result, length), without_leading_blanks(as_text(text, length))));
}

void for_adjustr(char* result, int32_t /*result_length*/, const char* text, int32_t length) {
  const std::span variable = as_variable(result, length);
  const std::string_view trimmed = without_trailing_blanks(as_text(text, length));
  // The text moves to the right end before the blanks go in front, so the result may be the same
  // variable: "ab  " first becomes "abab", then "  ab".
  put(variable.last(trimmed.size()), trimmed);
  pad(variable.first(variable.size() - trimmed.size()));
}

// Returns 1 or 0, comparing the characters as unsigned.
int32_t for_cpstr(const char* a, int64_t a_length, const char* b, int64_t b_length, int32_t relation) {
  constexpr int reported_line = 603;
  const int order = compare<uint8_t>(as_text(a, a_length), as_text(b, b_length));
  switch (relation) {
    case FOR_RELATION_GT: return order > 0;
    case FOR_RELATION_LT: return order < 0;
    case FOR_RELATION_EQ: return order == 0;
    case FOR_RELATION_NE: return order != 0;
    case FOR_RELATION_GE: return order >= 0;
    case FOR_RELATION_LE: return order <= 0;
    default: report_inconsistency("for_f90str", reported_line);
  }
}

#define RELATION(name, OPERATOR)                                                    \
  int32_t name(const char* a, int64_t a_length, const char* b, int64_t b_length) {  \
    return compare<uint8_t>(as_text(a, a_length), as_text(b, b_length)) OPERATOR 0; \
  }

// These compare characters as unsigned, whereas the lexical functions below compare them as
// signed. Of the latter, the msf forms return 1 for true and the others -1.
RELATION(for_cpstr_gt, >)
RELATION(for_cpstr_lt, <)
RELATION(for_cpstr_eq, ==)
RELATION(for_cpstr_ne, !=)
RELATION(for_cpstr_ge, >=)
RELATION(for_cpstr_le, <=)

#define LEXICAL(plain, ssll, msf_slsl, msf_ssll, OPERATOR)                             \
  int32_t msf_slsl(const char* a, int32_t a_length, const char* b, int32_t b_length) { \
    return compare<int8_t>(as_text(a, a_length), as_text(b, b_length)) OPERATOR 0;     \
  }                                                                                    \
  int32_t msf_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length) { \
    return msf_slsl(a, a_length, b, b_length);                                         \
  }                                                                                    \
  int32_t plain(const char* a, int32_t a_length, const char* b, int32_t b_length) {    \
    return -msf_slsl(a, a_length, b, b_length);                                        \
  }                                                                                    \
  int32_t ssll(const char* a, const char* b, int32_t a_length, int32_t b_length) {     \
    return -msf_slsl(a, a_length, b, b_length);                                        \
  }

LEXICAL(for_llt, for_llt_ssll, for_llt_msf_slsl, for_llt_msf_ssll, <)
LEXICAL(for_lle, for_lle_ssll, for_lle_msf_slsl, for_lle_msf_ssll, <=)
LEXICAL(for_lgt, for_lgt_ssll, for_lgt_msf_slsl, for_lgt_msf_ssll, >)
LEXICAL(for_lge, for_lge_ssll, for_lge_msf_slsl, for_lge_msf_ssll, >=)
