/*
 * Turns namelist input into one token per call, by rules that depend on the state of the parse.
 * for__nml_lex chooses between text outside a group, the name and qualifiers of an object, and the
 * values after "=". Each path moves the shared cursor and fills `token_`, and all three hand
 * punctuation to lex_punctuation. A token is thus good only for the state it was asked for in.
 */
#include "libfor/namelist/lexer.h"

#include "libfor/namelist/subscripts.h"

namespace qarnel {
namespace {

// Outside standard style a group begins only in this column.
constexpr int marker_column = 2;

// A "$" inside a name belongs to it, so A$B is one name.
constexpr bool continues_name(int c) { return is_letter(c) || is_digit(c) || c == '_' || c == '$'; }

constexpr bool is_punctuation(int c) {
  return c == ',' || c == Cursor::end_of_record || c == Cursor::end_of_file || c == '=' || c == '?' ||
         c == '$' || c == '&' || c == '/';
}

}  // namespace

Error Lexer::for__nml_lex(const Expectation& expected) {
  if (is_outside_group(expected.state)) return lex_outside_group(expected.state);
  return takes_values(expected.state) ? lex_values(expected.character) : lex_designator(expected);
}

Error Lexer::lex_outside_group(ParseState state) {
  for (;;) {
    const int c = cursor_.skip_to_token();
    if (is_letter(c)) return take_name();
    if (c == '$' || c == '&') {
      cursor_.take(1);
      // The column is read after the marker has been taken. Anywhere else the marker is ordinary
      // text, and the rest of its record is passed over.
      if (standard_style_ || state == ParseState::after_marker || cursor_.place().column == marker_column)
        return found(TokenClass::marker);
      // The loop then goes on looking from the next token.
      cursor_.skip_rest();
    } else if (c != '/' && is_punctuation(c)) {
      return lex_punctuation();
    } else {
      cursor_.for__nml_skip_to_group();
    }
  }
}

Error Lexer::lex_designator(const Expectation& expected) {
  const int c = cursor_.skip_to_token();
  if (is_letter(c)) return take_name();
  if (c == '%' || c == '.') {
    token_.text = cursor_.take(1);
    return found(TokenClass::component);
  }
  // Between objects "(" is not taken, and lex_punctuation rejects it. In A(2)(1:3) the second
  // parenthesis comes in another state than after_name and is read as a substring.
  if (expected.state == ParseState::between_objects || !cursor_.take_if('(')) return lex_punctuation();
  return expected.state == ParseState::after_name && expected.subscripts
             ? for__nml_parse_subscripts(cursor_, token_)
             : parse_substring(cursor_, token_);
}

Error Lexer::lex_values(bool for_character) {
  // Cleared once before the loop, not in each pass, so a repeat count is still there when the
  // value or the punctuation behind it is read.
  token_.repeat = 0;
  token_.imaginary.reset();
  for (bool was_repeat_count = true; was_repeat_count;) {
    if (is_punctuation(cursor_.skip_to_token())) return lex_punctuation();
    was_repeat_count = false;
    token_.kind = TokenClass::value;
    if (Error e = lex_value(for_character, was_repeat_count); failed(e)) return e;
  }
  return Error::none;
}

Error Lexer::lex_punctuation() {
  const int c = cursor_.peek();
  // The character was looked at before this step and decides the token after it.
  if (Error e = cursor_.advance(); failed(e)) return e;
  switch (c) {
    case Cursor::end_of_file: return found(TokenClass::end_of_file);
    case Cursor::end_of_record: return found(TokenClass::end_of_record);
    case ',': return found(TokenClass::comma);
    case '=': return found(cursor_.take_if('?') ? TokenClass::values_query : TokenClass::equals);
    case '?': return found(TokenClass::names_query);
    case '$':
    case '&':
    case '/': return found(TokenClass::marker);
    default: return Error::namelist_syntax;
  }
}

Error Lexer::found(TokenClass kind) {
  token_.kind = kind;
  return Error::none;
}

// A message points at the character that was taken last.
Error Lexer::reject() {
  // At the end of a record there is nothing left to take.
  if (!cursor_.rest().empty()) cursor_.take(1);
  return Error::namelist_syntax;
}

Error Lexer::take_name() {
  token_.text = cursor_.take(cursor_.span_of(continues_name));
  return found(TokenClass::name);
}

}  // namespace qarnel
