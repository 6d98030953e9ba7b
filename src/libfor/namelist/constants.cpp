// The lexer's part after "=": constants, repeat counts, and the names that end a list of them.
#include "cvt/text.h"
#include "libfor/namelist/lexer.h"
#include "libfor/unit/keywords.h"

namespace qarnel {
namespace {

using Kind = Constant::Kind;

constexpr bool is_one_of(int c, std::string_view set) {
  return c != Cursor::end_of_file && set.find(static_cast<char>(c)) != set.npos;
}

constexpr bool continues_word(int c) { return is_letter(c) || is_digit(c) || c == '_'; }
constexpr bool continues_designator(int c) { return c == '=' || c == '(' || c == '%'; }

// Whether the comma at `at` is a decimal comma, rather than the separator after a whole number.
bool has_fraction(const Cursor& cursor, std::size_t at) {
  const int next = cursor.peek(at + (is_exponent_letter(cursor.peek(at + 1)) ? 2 : 1));
  return is_digit(next) || is_sign(next);
}

// Past the "(...)" at `at`, or `at` itself where there is none.
std::size_t after_parentheses(const Cursor& cursor, std::size_t at) {
  if (cursor.peek(at) != '(') return at;
  const std::size_t end = cursor.span_of([](int c) { return !is_one_of(c, ")$&/"); }, at);
  return cursor.peek(end) == ')' ? end + 1 : at;
}

// Whether the parentheses ahead are subscripts and a substring, rather than a complex constant.
bool designator_follows(const Cursor& cursor) {
  std::size_t at = 0;
  for (int group = 0; group < 2; ++group) at = cursor.span_of(is_blank, after_parentheses(cursor, at));
  const int c = cursor.peek(at);
  return (c == '=' && cursor.peek(at + 1) != '?') || c == '%' || c == '.';
}

}  // namespace

// The legacy form has no closing slash, so there it is a part of what it touches.
bool Lexer::ends_value(int c) const {
  switch (c) {
    case ' ':
    case '\t':
    case Cursor::end_of_record:
    case Cursor::end_of_file:
    case ',':
    case '!':
    case '$':
    case '&': return true;
    default: return c == '/' && standard_style_;
  }
}

Error Lexer::lex_value(bool for_character, bool& was_repeat_count) {
  const int c = cursor_.peek();
  if (c == '\'' || c == '"') return read_quoted();
  if (c == '(') return read_complex();
  if (c == '.' && is_logical_letter(cursor_.peek(1))) return for__nml_read_logical();
  if (for_character && c != '.' && take_undelimited()) return Error::none;
  if (is_digit(c) || is_sign(c) || c == '.') return lex_number(was_repeat_count);
  if (is_logical_letter(c) || starts_special_value(c)) return read_word();
  return is_letter(c) ? take_name() : reject();
}

Error Lexer::lex_number(bool& was_repeat_count) {
  constexpr int decimal_radix = 10;
  if (Error e = for__nml_read_value(token_.value.emplace()); failed(e)) return e;
  if (!cursor_.take_if('*')) return Error::none;

  std::string_view count = token_.value->text;
  count.remove_prefix(count.starts_with('+'));
  if (count.starts_with('-') || cvt::read_unsigned(count, decimal_radix, 0, token_.repeat) != cvt_ok)
    return Error::namelist_syntax;
  token_.value.reset();
  // A count of null values, also where the group ends right after the star.
  was_repeat_count = !is_one_of(cursor_.peek(), " \t\n!,/$&");
  return Error::none;
}

// Finds where the number ends. Its conversion would take a lone sign or point for zero, so, as in
// list-directed input, the number needs a digit before its exponent, and a sign there needs one after it. A
// plus sign is kept, since it makes a NaN positive.
Error Lexer::for__nml_read_value(Constant& number) {
  const std::size_t sign = is_sign(cursor_.peek());
  std::size_t end = skip_digits(cursor_.rest(), sign);
  const std::size_t integer_end = end;
  bool well_formed = true;

  if (end == sign && starts_special_value(cursor_.peek(end))) {
    end = after_parentheses(cursor_, cursor_.span_of(continues_word, end));
  } else {
    std::size_t digits = end - sign;
    if (decimal_comma_ ? cursor_.peek(end) == ',' && has_fraction(cursor_, end) : cursor_.peek(end) == '.') {
      const std::size_t fraction = end + 1;
      end = skip_digits(cursor_.rest(), fraction);
      digits += end - fraction;
    }
    if (is_exponent_letter(cursor_.peek(end))) ++end;
    const bool exponent_sign = is_sign(cursor_.peek(end));
    const std::size_t exponent = end + exponent_sign;
    end = skip_digits(cursor_.rest(), exponent);
    well_formed = digits != 0 && (!exponent_sign || end != exponent);
  }
  number = {end == integer_end ? Kind::integer : Kind::real, cursor_.take(end)};

  const int next = cursor_.peek();
  if (!ends_value(next) && next != ')' && next != '*') return reject();
  return well_formed ? Error::none : Error::namelist_syntax;
}

Error Lexer::for__nml_read_logical() {
  token_.value = {Kind::logical, cursor_.take(cursor_.span_of([&](int c) { return !ends_value(c); }))};
  return Error::none;
}

// False, and nothing taken, for a repeat count or the start of a designator.
bool Lexer::take_undelimited() {
  if (const std::size_t digits = cursor_.span_of(is_digit); digits != 0 && cursor_.peek(digits) == '*')
    return false;
  const std::size_t end = cursor_.span_of(
      [&](int c) { return !ends_value(c) && !continues_designator(c) && c != '/' && c != '?' && c != '\0'; });
  if (end == 0 || continues_designator(cursor_.peek(cursor_.span_of(is_blank, end)))) return false;
  token_.value = {Kind::character, cursor_.take(end)};
  return true;
}

Error Lexer::read_quoted() {
  const char quote = cursor_.take(1)[0];
  text_.clear();
  for (;;) {
    const std::size_t length = cursor_.span_of([&](char c) { return c != quote; });
    if (Error e = text_.append(cursor_.take(length)); failed(e)) return e;
    const bool closed = cursor_.take_if(quote);
    const bool ends_record = cursor_.rest().empty();
    if (Error e = ends_record ? cursor_.advance() : Error::none; failed(e)) return e;
    if (!closed && cursor_.peek() == Cursor::end_of_file) return found(TokenClass::end_of_file);
    if (!closed) continue;

    if (!cursor_.take_if(quote)) break;
    if (ends_record && standard_style_) return Error::namelist_syntax;
    if (Error e = text_.push_back(quote); failed(e)) return e;
  }
  token_.value = {Kind::character, view(text_)};
  return Error::none;
}

Error Lexer::read_complex() {
  cursor_.take(1);
  text_.clear();
  if (Error e = read_complex_part(token_.value.emplace(), ','); failed(e)) return e;
  const std::size_t real_length = text_.size();
  if (Error e = read_complex_part(token_.imaginary.emplace(), ')'); failed(e)) return e;
  token_.value->text = view(text_).substr(0, real_length);
  token_.imaginary->text = view(text_).substr(real_length);
  return Error::none;
}

// Appends the part to the token's own text.
Error Lexer::read_complex_part(Constant& part, char closing) {
  if (Error e = cursor_.skip_space(); failed(e)) return e;
  if (Error e = for__nml_read_value(part); failed(e)) return e;
  if (Error e = text_.append(part.text); failed(e)) return e;
  if (Error e = cursor_.skip_space(); failed(e)) return e;
  return cursor_.take_if(closing) ? Error::none : reject();
}

// TRUE, F, INF and NAN may be values or names. What follows them decides, even from a later record.
Error Lexer::read_word() {
  const bool is_logical_word = is_logical_letter(cursor_.peek());
  text_.clear();
  if (Error e = text_.append(cursor_.take(cursor_.span_of(continues_word))); failed(e)) return e;
  token_.text = view(text_);
  token_.value = {is_logical_word ? Kind::logical : Kind::real, view(text_)};

  // A designator such as T.I. In standard style INF.5 is two values, and elsewhere an error (below).
  if (cursor_.peek() == '.' && is_logical_word) return found(TokenClass::name);
  if (equal_ignoring_case(view(text_), "NAN") && !designator_follows(cursor_))
    cursor_.take(after_parentheses(cursor_, 0));
  const bool same_record = cursor_.skip_to_token() != Cursor::end_of_record;
  if (Error e = cursor_.skip_space(); failed(e)) return e;

  const int c = cursor_.peek();
  if (is_one_of(c, "=,$&/")) cursor_.note_lookahead();
  switch (c) {
    case '=': return found(cursor_.peek(1) == '?' ? TokenClass::value : TokenClass::name);
    case '%': return found(same_record ? TokenClass::name : TokenClass::value);
    case '(': return found(same_record && designator_follows(cursor_) ? TokenClass::name : TokenClass::value);
    case '.': return same_record && standard_style_ ? Error::none : reject();
    case '"': return standard_style_ ? Error::none : reject();
    case '?': return cursor_.take_if('?') && is_logical_word ? Error::none : Error::namelist_syntax;
    default:
      return ends_value(c) || is_letter(c) || is_digit(c) || is_sign(c) || c == '\'' ? Error::none : reject();
  }
}

}  // namespace qarnel
