/*
 * Turns the text of a format into a run of packed entries in a single pass. for__compile_format()
 * clears the output and starts a Compiler on it, which takes the opening parenthesis and then one
 * item after another until the parentheses balance; text after that is not looked at. An item
 * reads an optional count, chooses a method by the next letter and appends entries at the end of
 * the output. The methods share one cursor, so after a syntax error the quoted text begins where
 * it stands.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "libfor/core/report.h"
#include "libfor/format/compiler.h"

namespace qarnel {
namespace {

constexpr std::size_t explained_length = 80;
constexpr std::uint8_t no_form = 0;

// The opcodes of a data edit descriptor, by the fields that follow its letters.
struct Forms {
  std::uint8_t bare;
  std::uint8_t width;
  // Where this equals `width`, as for I, B, O and Z, the digits are a minimum that defaults to 1.
  // A and L have none, so "A5." passes and "A5.3" ends with no_form, which is an error.
  std::uint8_t digits = no_form;
  std::uint8_t exponent = no_form;
  bool may_be_minimal = false;  // whether "0." may follow the letters
};

constexpr Forms forms_a{FOR_FMT_A, FOR_FMT_AW};
constexpr Forms forms_l{FOR_FMT_L, FOR_FMT_LW};
constexpr Forms forms_i{FOR_FMT_I, FOR_FMT_IWM, FOR_FMT_IWM, no_form, true};
constexpr Forms forms_b{FOR_FMT_B, FOR_FMT_BWM, FOR_FMT_BWM, no_form, true};
constexpr Forms forms_o{FOR_FMT_O, FOR_FMT_OWM, FOR_FMT_OWM, no_form, true};
constexpr Forms forms_z{FOR_FMT_Z, FOR_FMT_ZWM, FOR_FMT_ZWM, no_form, true};
constexpr Forms forms_f{FOR_FMT_F, no_form, FOR_FMT_FWD, no_form, true};
constexpr Forms forms_d{FOR_FMT_D, no_form, FOR_FMT_DWD};
constexpr Forms forms_e{FOR_FMT_E, no_form, FOR_FMT_EWD, FOR_FMT_EWDE};
constexpr Forms forms_en{FOR_FMT_EN, no_form, FOR_FMT_ENWD, FOR_FMT_ENWDE};
constexpr Forms forms_es{FOR_FMT_ES, no_form, FOR_FMT_ESWD, FOR_FMT_ESWDE};
constexpr Forms forms_g{FOR_FMT_G, no_form, FOR_FMT_GWD, FOR_FMT_GWDE, true};

using Number = std::optional<std::int32_t>;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What may follow a descriptor that ends in a number. After any other, the comma is optional.
constexpr bool is_separator(char c) {
  return c == ',' || c == ')' || c == '/' || c == ':' || c == '$' || c == '\\' || c == '\'' || c == '"';
}

// Each method takes one piece of the text. After a syntax error, rest() begins at the offending character.
class Compiler {
 public:
  Compiler(std::string_view text, CompiledFormat& format)
      : next_(text.data()), end_(text.data() + text.size()), format_(format) {}

  std::string_view rest() const { return {next_, end_}; }

  Error whole_format() {
    if (!accept('(')) return Error::format_syntax;
    depth_ = 1;
    Error error = emit({FOR_FMT_BEGIN});
    while (!failed(error) && depth_ != 0) error = item();
    return error;
  }

 private:
  // An entry in the making.
  struct Entry {
    std::uint8_t opcode;
    // X keeps its distance here, while T, TL, TR and P keep their number in `w`.
    std::int32_t repeat = 0;
    std::int32_t w = 0;
    std::int32_t d = 0;
    std::int32_t e = 0;
  };

  // The next character that is not a blank, in upper case. The end reads as NUL, which nothing accepts.
  char peek() {
    // The blanks are passed for good, so they may also stand inside numbers and descriptors: "1 2
    // X" is 12X, and "E S" is ES.
    for (; next_ != end_; ++next_) {
      const char c = *next_;
      if (c != ' ' && c != '\t') return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return '\0';
  }

  bool accept(char c) {
    if (peek() != c) return false;
    ++next_;
    return true;
  }

  Error reject_at(const char* place) {
    next_ = place;
    return Error::format_syntax;
  }

  // Stops at a digit that would pass the limit. No caller accepts a digit next, so that ends as an error.
  Number number(std::int32_t limit = INT32_MAX) {
    if (!is_digit(peek())) return std::nullopt;
    // 64 bits keep the test itself from overflowing. With a limit of 255, "256" gives 25, since 25
    // * 10 + 6 is too much, and the cursor stays at the 6.
    std::int64_t value = 0;
    for (char c = peek(); is_digit(c) && value * 10 + (c - '0') <= limit; c = peek()) {
      value = value * 10 + (c - '0');
      ++next_;
    }
    return static_cast<std::int32_t>(value);
  }

  // Room for one more entry, or null.
  char* extend(std::size_t size) {
    return failed(format_.resize(format_.size() + size)) ? nullptr : format_.end() - size;
  }

  Error emit(const Entry& entry) {
    char* place = extend(sizeof(for_fmt_entry));
    if (!place) return Error::no_memory;
    // The output is a buffer of characters, so the entry is built apart and copied. The casts of d
    // and e lose nothing, as number() has held both to 255.
    const for_fmt_entry packed{entry.opcode,
                               0,
                               static_cast<std::uint8_t>(entry.e),
                               static_cast<std::uint8_t>(entry.d),
                               static_cast<std::uint32_t>(entry.repeat),
                               entry.w};
    std::memcpy(place, &packed, sizeof packed);
    return Error::none;
  }

  // A text too long for one entry takes several.
  Error emit_literal(std::string_view text) {
    while (!text.empty()) {
      // 70000 characters become entries of 65535 and 4465. An empty text makes no entry at all.
      const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), UINT16_MAX));
      char* place = extend(literal_entry_size(length));
      if (!place) return Error::no_memory;
      const for_fmt_literal header{FOR_FMT_LITERAL, 0, length};
      std::memcpy(place, &header, sizeof header);
      text.remove_prefix(text.copy(place + sizeof header, length));
    }
    return Error::none;
  }

  Error item() {
    if (peek() == '+' || peek() == '-') return signed_item();
    const Number count = number();
    const char c = peek();
    // Only the cursor tells the end from a NUL within the text, and the step below must not pass
    // it.
    if (next_ == end_) return Error::format_syntax;
    const char* const start = next_++;
    switch (c) {
      case '(': return open_group(std::max(count.value_or(1), 1));
      case ')': return --depth_ == 0 ? emit({FOR_FMT_END}) : emit({FOR_FMT_GROUP_END});
      case '*': return unlimited_group();
      // Other commas do nothing, even when doubled. One after a lone count is an error, and so is
      // one at the outermost level once "*" has been seen.
      case ',': return count || (depth_ == 1 && unlimited_) ? reject_at(start) : Error::none;
      // 0 stands for a bare slash, which the interpreter raises to 1.
      case '/': return emit({FOR_FMT_SLASH, count.value_or(0)});
      case ':': return emit({FOR_FMT_COLON});
      case '$':
      case '\\': return emit({FOR_FMT_DOLLAR});
      case '\'':
      case '"': return count ? reject_at(start) : quoted_literal(c);
      case 'H': return counted_literal(count.value_or(1));
      case 'P': return emit({FOR_FMT_P, 1, count.value_or(0)});
      case 'X': return count == 0 ? reject_at(start) : emit({FOR_FMT_X, count.value_or(1)});
      case 'T': return count ? reject_at(start) : tab();
      default: break;
    }
    // Goes before data_forms(), since B and D begin both kinds: "BN" is taken here, while "B8"
    // leaves the cursor after the B and falls through.
    if (const std::uint8_t opcode = plain_opcode(c)) return count ? reject_at(start) : emit({opcode});
    const Forms* forms = data_forms(c);
    return !forms || count == 0 ? reject_at(start) : data_descriptor(*forms, count.value_or(1));
  }

  // Only a scale factor has a use for a sign, but a group may have a plus.
  Error signed_item() {
    bool negative = false;
    while (peek() == '+' || peek() == '-') negative = *next_++ == '-';
    const Number value = number();
    if (value && accept('P')) return emit({FOR_FMT_P, 1, negative ? -*value : *value});
    if (!negative && accept('(')) return open_group(std::max(value.value_or(1), 1));
    return Error::format_syntax;
  }

  Error open_group(std::int32_t count) {
    // The depth includes the format's own parentheses, so groups nest one level less than the
    // limit. Each caller has just taken the parenthesis, which makes it the character at next_ -
    // 1.
    if (++depth_ > FOR_FMT_MAX_DEPTH) return reject_at(next_ - 1);
    return emit({FOR_FMT_GROUP, count});
  }

  Error unlimited_group() {
    // rest() skips no blanks, so the parenthesis must follow the star at once. As the flag is
    // never cleared, a format has at most one such group.
    if (unlimited_ || !rest().starts_with('(')) return reject_at(next_ - 1);
    unlimited_ = true;
    ++next_;
    return open_group(FOR_FMT_UNLIMITED);
  }

  // A doubled quote ends one entry, with the first of the two, and the second opens the next.
  Error quoted_literal(char quote) {
    // Reads through rest(), which keeps blanks and case. In 'it''s' the first round emits "it'"
    // and moves on by 4, and the second emits "s".
    for (bool first = true;; first = false) {
      const std::string_view text = rest();
      const std::size_t length = text.find(quote);
      if (length == text.npos) return reject_at(next_ - 1);
      const bool doubled = text.substr(length + 1).starts_with(quote);
      // Rejects '' but not '''', whose second round finds an empty text and emits nothing.
      if (length == 0 && first && !doubled) return reject_at(next_ - 1);
      if (Error e = emit_literal(text.substr(0, length + doubled)); failed(e)) return e;
      next_ += length + 1 + doubled;
      if (!doubled) return Error::none;
    }
  }

  Error counted_literal(std::size_t length) {
    // Checked before the cursor moves, so that it cannot pass the end.
    if (rest().size() < length) return reject_at(next_ - 1);
    next_ += length;
    return emit_literal({next_ - length, length});
  }

  Error tab() {
    const std::uint8_t opcode = accept('L') ? FOR_FMT_TL : accept('R') ? FOR_FMT_TR : FOR_FMT_T;
    const Number columns = number();
    if (!columns || !is_separator(peek())) return Error::format_syntax;
    return emit({opcode, 1, *columns});
  }

  // The descriptors without any number.
  std::uint8_t plain_opcode(char letter) {
    switch (letter) {
      case 'B': return second_letter("NZ", FOR_FMT_BN);
      case 'D': return second_letter("CP", FOR_FMT_DC);
      case 'R': return second_letter("UDZNCP", FOR_FMT_RU);
      case 'S': return accept('P') ? FOR_FMT_SP : accept('S') ? FOR_FMT_SS : FOR_FMT_S;
      case 'Q': return FOR_FMT_Q;
      default: return no_form;
    }
  }

  // The letters stand for consecutive opcodes.
  std::uint8_t second_letter(std::string_view letters, std::uint8_t opcode) {
    for (const char letter : letters) {
      if (accept(letter)) return opcode;
      ++opcode;
    }
    return no_form;
  }

  const Forms* data_forms(char letter) {
    switch (letter) {
      case 'A': return &forms_a;
      case 'B': return &forms_b;
      case 'D': return &forms_d;
      case 'E': return accept('S') ? &forms_es : accept('N') ? &forms_en : &forms_e;
      case 'F': return &forms_f;
      case 'G': return &forms_g;
      case 'I': return &forms_i;
      case 'L': return &forms_l;
      case 'O': return &forms_o;
      case 'Z': return &forms_z;
      default: return nullptr;
    }
  }

  Error data_descriptor(const Forms& forms, std::int32_t repeat) {
    const bool has_minimum_digits = forms.width == forms.digits;
    // So "3I5" is stored as Iw.m with repeat 3, w 5 and m 1, and "I5.0" sets m to 0.
    Entry entry{.opcode = forms.bare, .repeat = repeat, .d = has_minimum_digits ? 1 : 0};
    if (const Number width = number()) {
      // For the real descriptors this is no_form until digit_fields() finds a digit, so "F8" fails
      // below.
      entry.opcode = forms.width;
      entry.w = *width;
      if (peek() == '.') {
        if (Error e = digit_fields(forms, entry); failed(e)) return e;
      }
      // G0 and G0.d take the longest form, with e left at 0.
      if (entry.w == 0 && &forms == &forms_g) entry.opcode = FOR_FMT_GWDE;
    }
    // Bare letters need a separator too: "AI5" is an error.
    if (entry.opcode == no_form || !is_separator(peek())) return Error::format_syntax;
    return emit(entry);
  }

  // ".d" and "Ee". A descriptor that needs no digits puts up with a period alone.
  Error digit_fields(const Forms& forms, Entry& entry) {
    if (entry.w == 0 && !forms.may_be_minimal) return Error::format_syntax;
    const char* const period = next_++;
    const Number digits = number(UINT8_MAX);
    if (!digits) return forms.width == no_form ? reject_at(period) : Error::none;
    entry.opcode = forms.digits;
    entry.d = *digits;
    // For D the E is left in place, where it fails as a separator: "D12.4E2" is an error.
    if (forms.exponent == no_form || !accept('E')) return Error::none;
    const Number exponent = number(UINT8_MAX);
    if (!exponent) return Error::format_syntax;
    entry.opcode = forms.exponent;
    entry.e = *exponent;
    return Error::none;
  }

  const char* next_;
  const char* const end_;
  CompiledFormat& format_;
  // Open parentheses, the format's own included. Back at 0, the format is complete.
  int depth_ = 0;
  bool unlimited_ = false;  // whether "*" has been seen
};

}  // namespace

Error for__compile_format(std::string_view text, bool explain, CompiledFormat& format) {
  format.clear();
  Compiler compiler(text, format);
  const Error error = compiler.whole_format();
  // Running out of memory is not explained. After any error the entries made so far stay in
  // `format`, without an END, so it must not be walked.
  if (error == Error::format_syntax && explain) {
    const std::string_view near = compiler.rest().substr(0, explained_length);
    report(Error::format_syntax_near, static_cast<std::int32_t>(near.size()), near);
  }
  return error;
}

}  // namespace qarnel
