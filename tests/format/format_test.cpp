/*
 * Runs format texts, and two hand-made byte tables, through the interpreter and compares the edits
 * that come out, spelled as a short trace. A text goes through for__compile_format into bytes,
 * start points the interpreter at them, and fetch and consume then alternate until the items run
 * out or an error number ends the trace. A test keeps one context for all its runs, so modes and
 * scale set by one run still stand in the next.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "libfor/format/compiler.h"
#include "libfor/format/interpreter.h"

namespace qarnel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns an edit back into text. The descriptor's number is the index into the names, so their
// order has to follow the enumeration.
std::string spell(const Edit& edit) {
  const char* const names[] = {"wait", ")", ":", "$", "/", "'", "T", "TL", "TR", "Q",  "A",
                               "I",    "L", "B", "O", "Z", "F", "D", "E",  "EN", "ES", "G"};
  std::string text = names[static_cast<int>(edit.descriptor)];
  if (edit.descriptor == Descriptor::literal) return text + std::string(edit.text, edit.width) + "'";
  if (edit.descriptor < Descriptor::tab || edit.descriptor == Descriptor::q) return text;
  // The width is left out just where the edit takes an item and the format gave none: a plain A
  // stays "A", while X shows as "TR1". Zero digits are dropped too, so B4.0 reads "B4".
  if (edit.has_width || !takes_item(edit.descriptor)) text += std::to_string(edit.width);
  if (edit.digits != 0) text += "." + std::to_string(edit.digits);
  if (edit.has_exponent) text += "E" + std::to_string(edit.exponent_digits);
  return text;
}

class Format : public ::testing::Test {
 protected:
  // The edits of a statement with that many items, or up to its error.
  std::string run(int items) {
    std::string trace;
    for (;; format.consume()) {
      const Error error = format.fetch(items ? Ahead::data : Ahead::end_of_statement, context);
      if (failed(error)) return trace + std::to_string(number(error));
      const Descriptor descriptor = format.edit().descriptor;
      // Output goes on behind the last item until an edit wants another one, so literals that
      // follow it still appear.
      if (items == 0 && (takes_item(descriptor) || descriptor == Descriptor::end)) return trace + ".";
      // Items are left, but the part to go back to takes none and would repeat for good. Where
      // reversion is possible, the end is spelled as ")", which marks it in the traces.
      if (descriptor == Descriptor::end && !format.can_revert()) return trace + "105";
      items -= takes_item(descriptor);
      trace += spell(format.edit()) + " ";
    }
  }

  std::string run(std::string_view text, int items) {
    // An exact copy, so that a read past the end is caught.
    const std::vector<char> copy(text.begin(), text.end());
    if (failed(for__compile_format({copy.data(), copy.size()}, false, compiled))) return "refused";
    format.start(compiled.data(), nullptr);
    return run(items);
  }

  std::string next(Ahead ahead) {
    const Error error = format.fetch(ahead, context);
    if (failed(error)) return std::to_string(number(error));
    // A suspended edit stays current, so the following call fetches it again.
    if (format.edit().descriptor != Descriptor::suspended) format.consume();
    return spell(format.edit());
  }

  CompiledFormat compiled;
  FormatInterpreter format;
  EditContext context;
};

TEST_F(Format, CompilesToThePinnedLayout) {
  ASSERT_EQ(for__compile_format("(300E12.4E3,4Habcd,-2P)", false, compiled), Error::none);
  // Compared byte for byte, so a moved field or changed padding fails. The count 300 does not fit
  // one byte, and -2 has to keep its sign.
  EXPECT_EQ(Bytes(compiled.begin(), compiled.end()),
            (Bytes{1,  0, 0, 0, 0,   0,   0,   0,   0,   0,   0,   0,    //
                   32, 0, 3, 4, 44,  1,   0,   0,   12,  0,   0,   0,    //
                   28, 0, 4, 0, 'a', 'b', 'c', 'd',                      //
                   10, 0, 0, 0, 1,   0,   0,   0,   254, 255, 255, 255,  //
                   2,  0, 0, 0, 0,   0,   0,   0,   0,   0,   0,   0}));
}

TEST_F(Format, HandsOutEditsInOrder) {
  // Outside literals, blanks and case do not count, and text behind the closing parenthesis is
  // ignored. Positions count from zero, so T5 comes out as T4, while T0 stays 0. The nested counts
  // of 2000000000 make 4 * 10^18 passes without an edit, which have to be skipped for the test to
  // end.
  const struct {
    const char* text;
    int items;
    const char* trace;
  } cases[] = {
      {" ( i 1 0 , 2f8.2 )junk", 3, "I10.1 F8.2 F8.2 ."},
      {"(A,A3,L,L2,I,B4.0,O0,Z8.8,Q)", 9, "A A3 L L2 I.1 B4 O0.1 Z8.8 Q ."},
      {"(D9.2,E,EN9.2E1,E S9.2,G9.2,G0,G0.4,F0.255)", 8, "D9.2 E EN9.2E1 ES9.2 G9.2 G0E0 G0.4E0 F0.255 ."},
      {"(X,3X,T5,T0,TL2,TR4:$\\)", 0, "TR1 TR3 T4 T0 TL2 TR4 : $ $ ."},
      {"(I2/3/,/A'X'1PE9.2)", 3, "I2.1 / / / / / A 'X' E9.2 ."},
      {R"(('It''s',"a'b",'''',3H) x,Hy))", 0, "'It'' 's' 'a'b' ''' ') x' 'y' ."},
      {"((((((((A))))))))", 1, "A ."},
      // Reversion goes to the last group of the outermost level, with its count.
      {"(I5,2(A,L1))", 7, "I5.1 A L1 A L1 ) A L1 ."},
      {"(2A,'.')", 3, "A A '.' ) A ."},
      {"(2(A,2('-')))", 3, "A '-' '-' A '-' '-' ) A '-' '-' ."},
      {"(A,2('-'))", 2, "A '-' '-' 105"},
      {"()", 1, "105"},
      {"('[',*(2(A),','))", 3, "'[' A A ',' A ."},
      {"(*('x'))", 0, "'x' ."},
      {"(2000000000(2000000000(SP)),A)", 1, "A ."},
      {"(G0.3E2)", 1, "62"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.text, c.items), c.trace) << c.text;
}

TEST_F(Format, RefusesBadSyntax) {
  // Several texts sit just past a limit: nine levels of parentheses where eight are accepted
  // above, 256 digits where 255 are, and the width 2^31. The count 4294967297 is 2^32 + 1, which
  // would pass as 1 if it wrapped.
  for (const char* text : {"",
                           "I5",
                           "(I5",
                           "(F8)",
                           "(G10)",
                           "(F8.)",
                           "(E0.3)",
                           "(A5.1)",
                           "(F8.2E2)",
                           "(E9.2E)",
                           "(0I5)",
                           "(0X)",
                           "(I5X)",
                           "(I5I5)",
                           "(T)",
                           "(2T5)",
                           "(2SP)",
                           "(RX)",
                           "(3,A)",
                           "(-2(A))",
                           "(-P)",
                           "('')",
                           "('a",
                           "('a''",
                           "(2'a')",
                           "(5Hab)",
                           "(*(A),A)",
                           "(*A)",
                           "(F8.256)",
                           "(E9.2E256)",
                           "(I2147483648)",
                           "(4294967297A)",
                           "(((((((((A)))))))))",
                           "(\xC9)"}) {
    EXPECT_EQ(run(text, 0), "refused") << text;
  }
}

TEST_F(Format, ExplainsWhereTheSyntaxWentWrong) {
  const auto compile = [&] { std::exit(number(for__compile_format("(I5,F8.2,?abc)", true, compiled))); };
  EXPECT_EXIT(compile(), ::testing::ExitedWithCode(62),
              "info \\(58\\): format syntax error at or near \\?abc\\)");
}

TEST_F(Format, CountsAndOffsetsAreWide) {
  constexpr int many = 70000;
  // An "A " is two characters, so the reversion after 70000 items shows at 140000.
  EXPECT_EQ(run("(70000(A))", many + 1).find(')'), 2u * many);
  EXPECT_EQ(run("(*(A))", 2 * many).find(')'), std::string::npos);
  // The literal pushes the group behind it past a 16-bit offset. Reversion has to land on the
  // group, so the literal appears once.
  const std::string trace = run("('" + std::string(many, 'x') + "',(A))", 2);
  EXPECT_EQ(std::ranges::count(trace, 'x'), many);
  EXPECT_TRUE(trace.ends_with("' A ) A ."));
}

TEST_F(Format, ModesOutlastReversion) {
  EXPECT_EQ(run("(BZ,SP,RU,DC,-300P,(A))", 2), "A ) A .");
  EXPECT_EQ(
      context.modes,
      (EditModes{.blank = Blank::zero, .decimal = Decimal::comma, .round = Round::up, .sign = Sign::plus}));
  EXPECT_EQ(context.scale, -300);
  EXPECT_FALSE(format.is_empty());
  run("(BN,SS,S,RC,RP,DP,P)", 0);
  EXPECT_EQ(context.modes, EditModes{});
  EXPECT_EQ(context.scale, 0);
  run("( )", 0);
  EXPECT_TRUE(format.is_empty());
}

TEST_F(Format, ReadsShortEntries) {
  // (-2P, RZ, 2(300X, 2I260), ES12.4, T9, B, /)
  const Bytes entries{54, 0, 0, 0, 63, 0, 254, 255, 102, 0, 0, 0, 56, 0, 2, 0, 64, 0, 44, 1, 86, 2, 4, 1,
                      57, 0, 0, 0, 99, 1, 12,  4,   65,  0, 9, 0, 93, 0, 1, 0, 71, 0, 0,  0, 55, 0, 0, 0};
  format.start(entries.data(), nullptr);
  // The group runs twice and takes four items, ES12.4 and B take two more, and the seventh follows
  // the reversion to the group. The scale and rounding in front of it give no edits.
  EXPECT_EQ(run(7), "TR300 I260.1 I260.1 TR300 I260.1 I260.1 ES12.4 T8 B.1 / ) TR300 I260.1 .");
  EXPECT_EQ(context.scale, -2);
  EXPECT_EQ(context.modes.round, Round::zero);

  for (const std::uint8_t opcode : {0, 53, 116}) {
    const Bytes bad{54, 0, 0, 0, opcode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    format.start(bad.data(), nullptr);
    EXPECT_EQ(run(1), "62");
  }
}

TEST_F(Format, VariableExpressionsWaitForTheirItems) {
  // (<n>X, <n>F<n>.<f()>)
  const Bytes entries{54, 0, 0, 0,                                       //
                      11, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,              //
                      0,  0, 3, 9, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  //
                      33, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,              //
                      0,  0, 3, 9, 0, 0, 3, 9, 1, 0, 10, 9, 0, 0, 0, 0,  //
                      55, 0, 0, 0};
  int n = 7;
  const for_fmt_function f = [](std::int64_t index, const void*) { return static_cast<int>(index) + 2; };
  void* const arguments[] = {&n, nullptr, reinterpret_cast<void*>(f)};
  format.start(entries.data(), arguments);
  EXPECT_EQ(next(Ahead::end_of_call), "wait");
  EXPECT_EQ(next(Ahead::end_of_call), "TR7");
  EXPECT_EQ(next(Ahead::end_of_call), "wait");
  // n changes while the F edit waits, and the width comes out as 2, not 7: the expression is
  // evaluated on resuming. The function gets index 1, hence the 3.
  n = 2;
  EXPECT_EQ(run(2), "F2.3 F2.3 .");

  n = 0;
  format.start(entries.data(), arguments);
  EXPECT_EQ(run(1), "TR0 68");
  n = -5;
  format.start(entries.data(), arguments);
  // X takes -5 as 0, and the count -5 of F raises no error, since no item is left for it.
  EXPECT_EQ(run(0), "TR0 .");
}

}  // namespace
}  // namespace qarnel
