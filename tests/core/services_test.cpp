/*
 * Checks the runtime services a compiled program calls directly: environment variables,
 * diagnostics, program end, floating-point settings and finalization. Outputs are mostly filled
 * with marker values first, so that an untouched one can be told from a written one. Calls that
 * end the program run in a child process. The finalization tests build type records word by word
 * and log the calls made to procedures, then compare the log's order and addresses.
 */
#include <xmmintrin.h>

#include <cfenv>
#include <vector>

#include "qarnel/diagnostics.h"
#include "qarnel/environment.h"
#include "qarnel/exceptions.h"
#include "qarnel/finalize.h"
#include "qarnel/program.h"
#include "support/ending.h"
#include "support/fp_state.h"
#include "support/sandbox.h"

namespace qarnel::testing {
namespace {

using ::testing::ElementsAre;

TEST(Environment, TheYesOrNoRule) {
  // A leading T or Y in either case means yes, and so does a nonzero number. 4294967296 is 2^32,
  // which would become 0 if it were kept in 32 bits.
  for (const char* yes : {"T", "true", "Y", "yes", "1", "02", "4294967296"}) {
    set_env("SWITCH", yes);
    EXPECT_EQ(for_check_env_name("SWITCH"), 1) << yes;
  }
  // A number must be digits from end to end, so a sign, a blank or a trailing letter means no.
  for (const char* no : {"", "F", "no", "0", "00", "on", "-1", "1x", " 1"}) {
    set_env("SWITCH", no);
    EXPECT_EQ(for_check_env_name("SWITCH"), 0) << no;
  }
  EXPECT_EQ(for_check_env_name(nullptr), 0);
}

TEST(Environment, GetEnvironmentVariableCutsPadsAndTrims) {
  set_env("COLOUR", "green");
  const auto get = [](std::string_view name, std::size_t room, const std::int32_t* trim = nullptr) {
    // Blanks and -9 are not mistaken for each other: the question marks show whether the value was
    // padded, and -9 whether length and status were written.
    std::string value(room, '?');
    std::int32_t length = -9, status = -9;
    for_getenv(name.data(), value.data(), &length, &status, trim, name.size(), room);
    return std::tuple(value, length, status);
  };
  // Not zero, yet it has to count as false, so a plain test against zero would not do.
  const std::int32_t no = 2;
  EXPECT_EQ(get("COLOUR  ", 7), std::tuple("green  ", 5, 0));
  EXPECT_EQ(get("COLOUR", 5, &no), std::tuple("green", 5, 0));
  // A value that is cut still reports its full length, 5, with status -1.
  EXPECT_EQ(get("COLOUR", 4), std::tuple("gree", 5, -1));
  // With trimming off, the blanks belong to the name, and no such variable exists.
  EXPECT_EQ(get("COLOUR  ", 2, &no), std::tuple("  ", 0, 1));
  EXPECT_EQ(get("  ", 2), std::tuple("  ", 0, 1));
  // A name too long for an ordinary small buffer is simply not found.
  EXPECT_EQ(get(std::string(5000, 'N'), 2), std::tuple("  ", 0, 1));

  std::int32_t status = -9;
  // Results that are not wanted may be null. Without a value to fill, the variable does not count
  // as cut.
  for_getenv("COLOUR", nullptr, nullptr, &status, nullptr, 6, 0);
  EXPECT_EQ(status, 0);
}

TEST(Diagnostics, ErrsnsReturnsTheWordsOnce) {
  // 0x1001D keeps only its low 16 bits, 0x1D or 29, as the error number. The call returns its last
  // argument.
  EXPECT_EQ(for_errsns_load(0x1001D, 2, 3, -4, 5), 5);
  std::int32_t words[5] = {};
  // The third word is skipped, so it keeps the 0 it was initialized with.
  for_errsns(&words[0], &words[1], nullptr, &words[3], &words[4]);
  EXPECT_THAT(words, ElementsAre(29, 2, 0, -4, 5));

  std::int16_t halves[5] = {9, 9, 9, 9, 9};
  // The earlier read has cleared the words, so these are zeros. The last one is not asked for and
  // keeps its 9.
  for_errsns_w(&halves[0], &halves[1], &halves[2], &halves[3], nullptr);
  EXPECT_THAT(halves, ElementsAre(0, 0, 0, 0, 9));
}

TEST(Diagnostics, ErrmsgTakesWhatTheConversionsAskFor) {
  // The fill-ins go through with their own types, so they must match the conversions of the
  // message.
  const auto text = [](int number, std::size_t room, auto... fill_ins) {
    std::string variable(room, '?');
    for_errmsg(number, variable.data(), room, fill_ins...);
    return variable;
  };
  // The message has 43 characters, so 3 blanks fill the variable. With room for 11, below, it is
  // cut without an error.
  EXPECT_EQ(text(24, 46, 5, "x.dat"), "end-of-file during read, unit 5, file x.dat   ");
  EXPECT_EQ(text(24, 11, 5, "x.dat"), "end-of-file");
  // The first fill-in is the length of the second, so the text stops after I5X.
  EXPECT_EQ(text(58, 35, 3, "I5X,A)"), "format syntax error at or near I5X ");
  // The same 32 bits shown twice: 2^32 - 50 is 0xffffffce.
  EXPECT_EQ(text(156, 31, -50, -50), "GENTRAP code = 0xffffffce (-50)");
  EXPECT_EQ(text(651, 6, 'Q'), "Q or $");
  EXPECT_EQ(text(665, 49, 1, "A", 9, 2, 3), "Subscript 1 of A (value 9) is out of range (2:3) ");
  EXPECT_EQ(text(7, 18), "Message not found ");
}

TEST(Diagnostics, TheClassOfAnEmittedTextChoosesItsMessage) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  const auto emit_all = [] {
    // Bits 26 and up hold the class, and 77 below them must not affect it. 4 is severe and comes
    // last, as it ends the program. 9 and -1 are not classes and print nothing.
    for (const int kind : {0, 1, 2, 3, 5, 6, 7, 8, 9, -1, 4})
      for_emit_diagnostic(kind << 26 | 77, "%d%%s", 5, kind);
  };
  EXPECT_EXIT(
      emit_all(), exits_with(408),
      prints("forrtl: 0%s\nforrtl: info (401): 1%s\nforrtl: warning (402): 2%s\nforrtl: error (403): 3%s\n"
             "forrtl: 5%s\nforrtl: info (405): 6%s\nforrtl: warning (406): 7%s\nforrtl: error (407): 8%s\n"
             "forrtl: severe (408): 4%s\n"));

  // 8191 characters and the terminating zero make 8192, the most that is accepted. The second call
  // adds one character and ends with error 399.
  const std::string longest(8191, 'x');
  EXPECT_EXIT(
      (for_emit_diagnostic(0, "%s", 2, longest.c_str()),
       for_emit_diagnostic(0xAB, "%s!", 3, longest.c_str())),
      exits_with(399),
      prints(
          "forrtl: " + longest +
          "\nforrtl: severe (399): Diagnostic message buffer overflow, hex message number was 000000ab\n"));
}

TEST(Diagnostics, TracebackqqReturnsOnlyForMinusOne) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  const std::string text(20000, 't');
  const auto twice = [&] {
    // Status starts at 9 to show that the first call sets it to 0.
    std::int32_t code = -1, status = 9;
    TRACEBACKQQ(text.data(), &code, &status, nullptr, text.size());
    // Carries the status into the exit code, which is 5 only if the first call returned and stored
    // 0.
    code = 5 + status;
    // The last argument is the length, so only bye is printed.
    TRACEBACKQQ("byebye", &code, nullptr, nullptr, 3);
  };
  EXPECT_EXIT(twice(), exits_with(5), prints(text + "\nbye\n"));
  // A missing code does not mean -1: the program ends, with status 0.
  EXPECT_EXIT(TRACEBACKQQ(nullptr, nullptr, nullptr, nullptr, 0), exits_with(0), prints(""));
}

TEST(Program, ExitEndsItAndFinishDoesNot) {
  EXPECT_EQ(for_rtl_finish_(), 0);
  const std::int32_t status = 7;
  EXPECT_EXIT(for_exit(&status), exits_with(7), prints(""));
  EXPECT_EXIT(for_exit(nullptr), exits_with(0), prints(""));
}

TEST(FloatingPoint, SettingsReachBothUnitsAndKeepFlagsAndRounding) {
  // Restores the floating-point state when the test returns. The runtime's own settings word is
  // saved and put back separately.
  const FpStateGuard modes;
  const std::uint32_t settings = for_get_fpe_();
  // The settings number the exceptions in another order than the processor: 0x1 unmasks 0x10,
  // underflow, and 0x8 unmasks 0x01, invalid. 0x10000 turns on both flush bits of MXCSR, 0x8000
  // and 0x40, unless 0x200 is set too.
  const struct {
    std::uint32_t word, unmasked, flush;
  } cases[] = {{0x1, 0x10, 0},  {0x2, 0x08, 0},       {0x4, 0x04, 0},  {0x8, 0x01, 0},
               {0x10, 0x20, 0}, {0x10000, 0, 0x8040}, {0x10200, 0, 0}, {0, 0, 0}};
  std::fesetround(FE_UPWARD);
  volatile long double zero = 0;
  // Raises the divide-by-zero flag in the x87 unit, whose arithmetic long double uses. The loop
  // then expects that flag in MXCSR.
  zero = 1 / zero;
  std::uint32_t previous = 0;
  for (const auto& [word, unmasked, flush] : cases) {
    EXPECT_EQ(for_set_fpe_(&word), std::exchange(previous, word));
    std::uint16_t x87;
    // fwait would trap here if the flag were still pending in the x87 unit once its exception is
    // unmasked, as it is for word 0x4.
    asm volatile("fwait; fnstcw %0" : "=m"(x87));
    // Keeps the rounding field and the six masks. For word 0x1 the result is 0x83F without 0x10,
    // or 0x82F.
    EXPECT_EQ(x87 & 0xC3Fu, 0x83F & ~unmasked) << word;
    // MXCSR holds the masks 7 bits higher. For word 0x1 that is 0x2F << 7, or 0x1780, plus 0x4004
    // for upward rounding and the divide-by-zero flag: 0x5784.
    EXPECT_EQ(_mm_getcsr() & 0xFFC4, 0x4004 | (0x3F & ~unmasked) << 7 | flush) << word;
  }
  EXPECT_EQ(for_enable_underflow(), 0x10201u);
  EXPECT_EQ(for_get_fpe_(), 0x10201u);

  std::uint32_t counts[6] = {9, 9, 9, 9, 9, 9};
  // More counts are asked for than the five that exist, and the sixth element must stay as it was.
  for_get_fpe_counts_(7, counts);
  EXPECT_THAT(counts, ElementsAre(0, 0, 0, 0, 0, 9));
  for_set_fpe_(&settings);
}

// Finalization records are spelled out word by word, as a compiler lays them down.
using Words = std::vector<std::int64_t>;
using Call = std::pair<char, const void*>;

// The log shared by the procedures below. It is emptied by finalize, so each check sees just its
// own calls.
std::vector<Call> calls;

std::int64_t word(const auto* address) { return reinterpret_cast<std::intptr_t>(address); }

// A finalizer receives nothing but an address, so its name is built into the function to tell the
// calls apart.
template <char Name>
void final_procedure(void* object) {
  calls.emplace_back(Name, object);
}

// Six words come first, with the flags fourth and the rank fifth, then three words for each
// dimension, four zeros, the procedure, the parent and the components. The last two are stored as
// addresses, so those vectors must outlive the record.
Words record(std::int64_t flags, const Words& dimensions, void (*procedure)(void*),
             const Words* parent = nullptr, const Words* components = nullptr) {
  Words words = {0, 8, 0, flags, std::ssize(dimensions) / 3, 0};
  words.insert(words.end(), dimensions.begin(), dimensions.end());
  words.insert(words.end(), {0, 0, 0, 0, reinterpret_cast<std::intptr_t>(procedure),
                             parent ? word(parent->data()) : 0, components ? word(components->data()) : 0});
  return words;
}

std::vector<Call> finalize(Words& type, void* object) {
  for_finalize(reinterpret_cast<for_array_descriptor*>(type.data()), object);
  return std::exchange(calls, {});
}

TEST(Finalize, AnElementalProcedureVisitsElementsInOrder) {
  char a[40];
  Words matrix = record(9, {2, -1, 5, 3, 10, 7}, final_procedure<'e'>);
  // The first dimension has 2 elements one byte apart going down, the second 3 elements 10 bytes
  // apart. The first varies fastest: offsets 1 and 0, then 11 and 10, then 21 and 20.
  EXPECT_THAT(finalize(matrix, a + 1), ElementsAre(Call('e', a + 1), Call('e', a), Call('e', a + 11),
                                                   Call('e', a + 10), Call('e', a + 21), Call('e', a + 20)));

  // Nothing is called if an extent is 0, if the record's flags are 0, or if the object is null.
  Words empty = record(9, {0, 1, 1, 3, 10, 1}, final_procedure<'e'>);
  Words undefined = record(0, {}, final_procedure<'e'>);
  Words scalar = record(1, {}, final_procedure<'e'>);
  EXPECT_THAT(finalize(empty, a), ElementsAre());
  EXPECT_THAT(finalize(undefined, a), ElementsAre());
  EXPECT_THAT(finalize(scalar, nullptr), ElementsAre());
}

TEST(Finalize, TheDescriptorHoldsTheObjectForTheCallOnly) {
  char a[4];
  // Flag 16 hands the procedure the descriptor instead of an element, so it reads the object's
  // address from the first word.
  Words vector =
      record(17, {4, 1, 1}, [](void* descriptor) { final_procedure<'d'>(*static_cast<void**>(descriptor)); });
  EXPECT_THAT(finalize(vector, a), ElementsAre(Call('d', a)));
  // The address must not stay in the type's record, which is used again for other objects.
  EXPECT_EQ(vector[0], 0);
}

TEST(Finalize, OwnProcedureThenComponentsThenParent) {
  char pointee, array[2], described;
  const Words part = record(1, {}, final_procedure<'c'>);
  // The extent here is 0. The two elements that are visited come from the descriptor stored in the
  // object.
  const Words part_array = record(32 | 8, {0, 0, 0}, final_procedure<'a'>);
  const Words base = record(1, {}, final_procedure<'p'>);

  // An inline part, a pointer, a null pointer, an array descriptor, and a record of its own.
  Words object = {0, word(&pointee), 0, word(array), 1, 0, 1, 1, 0, 2, 1, 1};
  Words own = record(1, {}, final_procedure<'r'>);
  // This record carries its object's address itself, so the call gets that address and not a place
  // inside the outer object.
  own[0] = word(&described);
  // The twelve words before it take 96 bytes, which is the offset given for it in the component
  // list.
  object.insert(object.end(), own.begin(), own.end());
  // A count, then three words for each component: its kind, its byte offset in the object and its
  // record. Kind 1 lies in the object, kind 2 is reached through the address stored there, and
  // kind 0 has its record in the object. Kind 3 leads to no call.
  const Words components = {6,
                            1,
                            0,
                            word(part.data()),
                            2,
                            8,
                            word(part.data()),
                            2,
                            16,
                            word(part.data()),
                            2,
                            24,
                            word(part_array.data()),
                            0,
                            96,
                            0,
                            3,
                            0,
                            0};
  const Words parent = {0, 1, 0, word(base.data())};

  Words type = record(1, {}, final_procedure<'t'>, &parent, &components);
  // Taken after the insertion, which may have moved the vector's storage.
  void* self = object.data();
  // The null pointer at offset 16 is passed over without a call. The parent comes last, at the
  // object's own address.
  EXPECT_THAT(finalize(type, self),
              ElementsAre(Call('t', self), Call('c', self), Call('c', &pointee), Call('a', array),
                          Call('a', array + 1), Call('r', &described), Call('p', self)));
}

}  // namespace
}  // namespace qarnel::testing
