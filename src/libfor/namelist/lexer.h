// Cuts namelist input into tokens. What a character means depends on the state of the parse and on the
// object in hand: outside the group most text is passed over, and after "=" a word may be a value.
#pragma once

#include "libfor/namelist/cursor.h"
#include "libfor/namelist/token.h"

namespace qarnel {

struct Expectation {
  ParseState state;
  bool subscripts;  // parentheses after the name just read hold subscripts, not a substring
  bool character;   // the next value is for a character object
};

class Lexer {
 public:
  Lexer(Cursor& cursor, const EditContext& context)
      : cursor_(cursor),
        standard_style_(context.standard_style),
        decimal_comma_(context.modes.decimal == Decimal::comma) {}

  // The end of the file is a token, not an error.
  Error for__nml_lex(const Expectation& expected);
  const for_nml_token& token() const { return token_; }

 private:
  Error lex_outside_group(ParseState state);
  Error lex_designator(const Expectation& expected);
  Error lex_values(bool for_character);
  Error lex_punctuation();
  Error found(TokenClass kind);
  Error reject();
  Error take_name();

  // In constants.cpp.
  Error lex_value(bool for_character, bool& was_repeat_count);
  Error lex_number(bool& was_repeat_count);
  Error for__nml_read_value(Constant& number);
  Error for__nml_read_logical();
  bool take_undelimited();
  Error read_quoted();
  Error read_complex();
  Error read_complex_part(Constant& part, char closing);
  Error read_word();
  bool ends_value(int c) const;

  Cursor& cursor_;
  const bool standard_style_;
  const bool decimal_comma_;
  for_nml_token token_;
  Vector<char, 256> text_;  // of a token that outlives its record
};

}  // namespace qarnel
