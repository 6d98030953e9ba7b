/*
 * Compares the character routines with models built on std::string and std::vector, using random
 * texts for comparisons and searches and chosen edge cases for the rest. Operands live in Value
 * objects that pass an address and a length without a terminator, so a routine must rely on the
 * length alone. Related entry points run on the same operands, which pins down how they differ in
 * argument order, in the value for true and in counting from 0 or 1. The remaining tests cover
 * overlapping operands, negative lengths, an unknown relation code and, except on Windows, failing
 * allocations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include "../../src/platform/posix/faults.h"
#endif

using Interleaved = int32_t(const char*, int32_t, const char*, int32_t);
using LengthsLast = int32_t(const char*, const char*, int32_t, int32_t);
using Directed = int32_t(const char*, int32_t, const char*, int32_t, int32_t);
using Relation = int32_t(const char*, int64_t, const char*, int64_t);

struct Source {
  const char* address;
  int64_t length;
};

extern "C" {
Interleaved for_index, for_index_back, for_string_index, for_scan_back, for_verify_back, for_string_search,
    for_string_verify, for_llt, for_lle, for_lgt, for_lge, for_llt_msf_slsl, for_lle_msf_slsl,
    for_lgt_msf_slsl, for_lge_msf_slsl;
LengthsLast for_index_ssll, for_llt_ssll, for_lle_ssll, for_lgt_ssll, for_lge_ssll, for_llt_msf_ssll,
    for_lle_msf_ssll, for_lgt_msf_ssll, for_lge_msf_ssll;
Directed for_f90_index, for_f90_scan, for_f90_verify;
Relation for_cpstr_gt, for_cpstr_lt, for_cpstr_eq, for_cpstr_ne, for_cpstr_ge, for_cpstr_le;
// The last argument selects the relation: 0 to 5 stand for gt, lt, eq, ne, ge and le.
int32_t for_cpstr(const char*, int64_t, const char*, int64_t, int32_t);
// The last argument selects the padding: blanks for 0, null characters for 1.
void for_cpystr(char*, int64_t, const char*, int64_t, int32_t);
void for_concat(const Source*, int64_t, char*, int64_t);
int32_t for_length(const char*, int32_t);
int32_t for_char(char*, int32_t, const int32_t*);
int32_t for_ichar(const char*);
int32_t for_len_trim(const char*, int32_t);
// The tests pass 0 as the target's length and still expect the whole trimmed text, so the caller
// must provide the room.
int32_t for_trim(char*, int32_t, const char*, int32_t);
void for_adjustl(char*, int32_t, const char*, int32_t);
void for_adjustr(char*, int32_t, const char*, int32_t);
}

namespace {

using namespace std::literals;
using testing::ExitedWithCode;
using Results = std::vector<int>;

// No terminator follows it, and an empty one has no address.
struct Value {
  // Relies on the order of the members: bytes must be filled before its address is taken. A copy
  // of a Value would still point into the original's bytes.
  explicit Value(std::string_view text) : bytes(text.begin(), text.end()), p(bytes.data()), n(bytes.size()) {}
  std::string text() const { return {bytes.begin(), bytes.end()}; }

  std::vector<char> bytes;
  char* p;
  int32_t n;
};

std::string random_text(std::mt19937& random, std::string_view alphabet, size_t max_length) {
  std::string text(random() % (max_length + 1), ' ');
  // Repeating a letter in the alphabet makes it more frequent; mostly equal letters give the
  // searches many near matches.
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

// 64 exceeds the longest operand, 20 + 20 + 2, so both sides reach equal length and the shorter
// one compares as if followed by blanks. Byte decides whether \xC8 ranks above the blank or, as a
// signed byte, below it.
template <class Byte>
auto padded(std::string text) {
  text.resize(64, ' ');
  return std::vector<Byte>(text.begin(), text.end());
}

TEST(Characters, ComparisonsPadWithBlanks) {
  std::mt19937 random(1);
  for (int round = 0; round < 1000 && !HasFailure(); ++round) {
    const std::string common = random_text(random, "ab ", 20);
    const auto operand = [&] {
      // A tab sorts below the blank, so a longer text can be the smaller one: "a\t" is less than
      // "a", which compares as "a ".
      return common + random_text(random, " ", 20) + random_text(random, " A\t\xC8", 2);
    };
    const Value a(operand()), b(operand());
    SCOPED_TRACE("'" + a.text() + "' '" + b.text() + "'");

    const auto u = padded<uint8_t>(a.text()) <=> padded<uint8_t>(b.text());
    // The order must match both the table of routines below and the codes of for_cpstr.
    const bool holds[] = {u > 0, u < 0, u == 0, u != 0, u >= 0, u <= 0};
    Relation* relations[] = {for_cpstr_gt, for_cpstr_lt, for_cpstr_eq,
                             for_cpstr_ne, for_cpstr_ge, for_cpstr_le};
    for (int code = 0; code < 6; ++code) {
      EXPECT_EQ(relations[code](a.p, a.n, b.p, b.n), holds[code]) << code;
      EXPECT_EQ(for_cpstr(a.p, a.n, b.p, b.n, code), holds[code]) << code;
    }

    // The for_cpstr family compares unsigned bytes, the for_llt family signed ones.
    const auto s = padded<int8_t>(a.text()) <=> padded<int8_t>(b.text());
    const auto check = [&](int truth, Interleaved plain, LengthsLast ssll, Interleaved msf,
                           LengthsLast msf_ssll) {
      EXPECT_EQ((Results{plain(a.p, a.n, b.p, b.n), ssll(a.p, b.p, a.n, b.n), msf(a.p, a.n, b.p, b.n),
                         msf_ssll(a.p, b.p, a.n, b.n)}),
                (Results{-truth, -truth, truth, truth}));
    };
    check(s < 0, for_llt, for_llt_ssll, for_llt_msf_slsl, for_llt_msf_ssll);
    check(s <= 0, for_lle, for_lle_ssll, for_lle_msf_slsl, for_lle_msf_ssll);
    check(s > 0, for_lgt, for_lgt_ssll, for_lgt_msf_slsl, for_lgt_msf_ssll);
    check(s >= 0, for_lge, for_lge_ssll, for_lge_msf_slsl, for_lge_msf_ssll);
  }
}

TEST(Characters, SearchesAgreeWithTheStandardLibrary) {
  std::mt19937 random(2);
  for (int round = 0; round < 3000 && !HasFailure(); ++round) {
    const std::string text = random_text(random, "aaa\xC8", 60), part = random_text(random, "aa\xC8", 7);
    SCOPED_TRACE(text + " " + part);
    const Value a(text), b(part);
    const auto check = [&](size_t first, size_t last, Directed either, Interleaved back,
                           Interleaved from_zero) {
      EXPECT_EQ((Results{either(a.p, a.n, b.p, b.n, 0), either(a.p, a.n, b.p, b.n, -1),
                         back(a.p, a.n, b.p, b.n), from_zero(a.p, a.n, b.p, b.n)}),
                (Results{int(first + 1), int(last + 1), int(last + 1), int(first)}));
    };
    check(text.find(part), text.rfind(part), for_f90_index, for_index_back, for_string_index);
    check(text.find_first_of(part), text.find_last_of(part), for_f90_scan, for_scan_back, for_string_search);
    check(text.find_first_not_of(part), text.find_last_not_of(part), for_f90_verify, for_verify_back,
          for_string_verify);
    EXPECT_EQ(for_index(a.p, a.n, b.p, b.n), int(text.find(part) + 1));
    EXPECT_EQ(for_index_ssll(a.p, b.p, a.n, b.n), int(text.find(part) + 1));
  }
}

TEST(Characters, TrimAndAdjustWorkInPlace) {
  for (const std::string& core : {""s, "x"s, "a b\t"s}) {
    for (const size_t left : {0, 1, 8, 19}) {
      for (const size_t right : {0, 7, 16, 17}) {
        const std::string text = std::string(left, ' ') + core + std::string(right, ' ');
        const std::string blanks(left + right, ' ');
        Value a(text), b(text), trimmed(std::string(text.size(), '*'));
        // Leading blanks count towards the trimmed length unless there is nothing but blanks, when
        // it is 0. The tab that ends one core is not a blank and stays.
        const int32_t length = core.empty() ? 0 : left + core.size();
        EXPECT_EQ(for_len_trim(a.p, a.n), length);
        EXPECT_EQ(for_trim(trimmed.p, 0, a.p, a.n), length);
        // The asterisks prove that nothing is written beyond the trimmed text.
        EXPECT_EQ(trimmed.text(), text.substr(0, length) + std::string(text.size() - length, '*'));
        for_adjustl(a.p, 0, a.p, a.n);
        for_adjustr(b.p, 0, b.p, b.n);
        EXPECT_EQ(a.text(), core + blanks);
        EXPECT_EQ(b.text(), blanks + core);
      }
    }
  }
}

TEST(Characters, AssignmentCutsOrPads) {
  Value v("abcdef");
  // Source and target overlap: "abcd" must arrive one place further on as it was before the copy.
  for_cpystr(v.p + 1, 4, v.p, 6, 0);
  EXPECT_EQ(v.text(), "aabcdf");
  for_cpystr(v.p, 5, v.p + 2, 2, 1);
  EXPECT_EQ(v.text(), "bc\0\0\0f"s);
  // A negative target length writes nothing, while a negative source length counts as an empty
  // source, so the next call fills four places with blanks.
  for_cpystr(v.p, -1, "x", 1, 0);
  for_cpystr(v.p + 1, 4, "x", -1, 0);
  EXPECT_EQ(v.text(), "b    f");
}

TEST(Characters, ConcatenationReadsItsSourcesBeforeItChangesThem) {
  for (const size_t length : {3, 9, 256, 257}) {
    const auto fitted = [&](std::string text) { return text.resize(length, ' '), text; };
    Value target(std::string(length, '*'));
    const Source apart[] = {{"ab", 2}, {nullptr, 0}, {"cd", 2}};
    for_concat(apart, 3, target.p, target.n);
    EXPECT_EQ(target.text(), fitted("abcd"));
    // Written straight into the target, "<" would destroy the "a" that the last source has yet to
    // deliver.
    const Source overlapping[] = {{"<", 1}, {target.p + 1, 2}, {target.p, 1}};
    for_concat(overlapping, 3, target.p, target.n);
    EXPECT_EQ(target.text(), fitted("<bca"));
  }
}

TEST(Characters, CodesAreSignedBytes) {
  const int32_t code = 0x1FF;
  char result[] = "..";
  // The code comes back whole, though only its low byte, 0xFF, is stored, and only in the first of
  // the two characters.
  EXPECT_EQ(for_char(result, 2, &code), code);
  EXPECT_STREQ(result, "\xFF.");
  EXPECT_EQ(for_ichar(result), -1);
  EXPECT_EQ(for_length(result, 2), 2);
}

TEST(CharactersDeathTest, AnUnknownRelationIsAnInconsistency) {
  EXPECT_EXIT(for_cpstr("ab", 2, "ab ", 3, 6), ExitedWithCode(8), "for_f90str, line 603");
}

#ifndef _WIN32
TEST(CharactersDeathTest, WithoutMemoryIndexStillFindsAndConcatenationReports) {
  using qarnel::platform::allocation_fault;
  Value text("b" + std::string(300, 'a') + "b");
  allocation_fault.arm(1);
  // The 200 letters last fit where they end at position 301, so they start at 301 - 199 = 102.
  EXPECT_EQ(for_index_back(text.p, text.n, text.p + 1, 200), 102);
  EXPECT_FALSE(allocation_fault.armed());

  const Source itself{text.p + 1, 5};
  // The fault is armed inside the statement so that it takes effect in the child process that runs
  // it.
  EXPECT_EXIT((allocation_fault.arm(1), for_concat(&itself, 1, text.p, text.n)), ExitedWithCode(41),
              "virtual memory");
}
#endif

}  // namespace
