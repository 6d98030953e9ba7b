// Namelist READ, from a unit or an internal file.
#include <utility>

#include "libfor/namelist/lexer.h"
#include "libfor/namelist/values.h"
#include "qarnel/namelist.h"

namespace qarnel {
namespace {

constexpr Entry entry{"for_rseq_nml", 1304, for_stmt_kind::read, to_read(Access::sequential, Form::formatted),
                      "Internal Formatted NML Read"};

// Takes each token to the state table, and to what it is about.
class Parser {
 public:
  // The designator exists before any object is named, and the assignment works on that same
  // designator.
  Parser(const Statement& statement, Cursor& cursor, ItemStream items, const for_nml_group& group)
      : flags_(statement.flags),
        items_(items),
        group_name_(group.name),
        context_{.modes = modes_of(statement), .standard_style = style_of(statement).standard_style},
        lexer_(cursor, context_),
        designator_(group.members, keeps_case()),
        assignment_(designator_, context_, is_strict_about_logicals(statement)) {}

  Error parse() {
    while (state_ != ParseState::ended) {
      if (Error e = for__nml_step(); failed(e)) return e;
    }
    return Error::none;
  }

 private:
  bool keeps_case() const { return has(flags_, FOR_FLAG_KEEP_NAME_CASE); }

  // Handles one token. The lexer has to know the state and the designator, since parentheses may
  // hold subscripts or a substring, and bare text may be a character value.
  Error for__nml_step() {
    const Expectation expected{state_, designator_.takes_subscripts(),
                               is_character(designator_.element().type_code)};
    // Apart from a lack of memory, a failure in the lexer is reported as a syntax error.
    if (Error e = lexer_.for__nml_lex(expected); failed(e))
      return e == Error::no_memory ? e : Error::namelist_syntax;

    const for_nml_token& token = lexer_.token();
    // The table moves the state on before the token is acted upon, so the state before it is kept
    // to tell what the token meant there.
    const ParseState previous = std::exchange(state_, for_nml_state_table.next(state_, token.kind));
    if (state_ == ParseState::syntax_error) return Error::namelist_syntax;
    // Reached only where the table allows the input to end; elsewhere it is the syntax error
    // above.
    if (token.kind == TokenClass::end_of_file) return Error::end_of_file;
    if (previous == ParseState::after_marker) {
      // The table cannot compare names. If this is another group, its state is overruled and the
      // search resumes.
      if (token.kind == TokenClass::name && !same_name(token.text, group_name_, keeps_case()))
        state_ = ParseState::searching;
      return Error::none;
    }
    // During the search only queries have an effect; other tokens are dropped.
    return previous == ParseState::searching ? answer_query(token.kind) : act_on(token, previous);
  }

  Error act_on(const for_nml_token& token, ParseState previous) {
    switch (token.kind) {
      case TokenClass::name:
        // A name means a component right after a component sign, and a new object otherwise.
        return previous == ParseState::after_component ? designator_.name_component(token.text)
                                                       : designator_.name_object(token.text);
      case TokenClass::subscripts: return designator_.take_subscripts(token.triplets);
      case TokenClass::substring: return designator_.take_substring(token.triplets[0]);
      case TokenClass::component: return designator_.take_component_sign(token.text[0]);
      case TokenClass::equals: return assignment_.take_equals();
      case TokenClass::comma: return assignment_.take_comma();
      case TokenClass::value: return assignment_.take_value(token);
      default: return answer_query(token.kind);
    }
  }

  // If the token is one.
  Error answer_query(TokenClass kind) const {
    if (kind != TokenClass::names_query && kind != TokenClass::values_query) return Error::none;
    constexpr for_stmt_flags option_list = FOR_FLAG_OPTIONS & ~FOR_FLAG(31);
    // The nested call passes no option arguments, so the flags for them are cleared.
    // FOR_FLAG_NAMES_ONLY is cleared too, so that the kind of query alone decides it.
    for_stmt_flags flags = flags_ & ~(option_list | FOR_FLAG_NAMES_ONLY);
    if (kind == TokenClass::names_query) flags |= FOR_FLAG_NAMES_ONLY;
    // The write has a state of its own, apart from that of the READ in progress.
    for_io_state state{};
    return Error{for_write_seq_nml(&state, FOR_UNIT_TYPE, flags, items_.codes, items_.args)};
  }

  // The order of these members matters: keeps_case() reads flags_ while designator_ is being made,
  // and the lexer and the assignment are given members declared before them.
  const for_stmt_flags flags_;
  const ItemStream items_;
  const std::string_view group_name_;
  const EditContext context_;
  Lexer lexer_;
  Designator designator_;
  Assignment assignment_;
  ParseState state_ = ParseState::searching;
};

// Without a unit the input is an internal file, described by the first of the items. They come by
// reference, so that read_group() finds the group after it.
Error start(Statement& statement, Cursor& cursor, ItemStream& items) {
  if (statement.unit) {
    if (Error e = require(statement, check::sequential, check::formatted); failed(e)) return e;
    return cursor.start_sequential();
  }
  InternalFile file;
  if (Error e = take_internal_file(items, file); failed(e)) return e;
  if (file.encoded) statement.file_name = "NML DECODE";
  return cursor.start_internal(file);
}

Error read_group(Statement& statement, ItemStream items) {
  Cursor cursor(statement);
  if (Error e = start(statement, cursor, items); failed(e)) return e;
  for_nml_group group;
  if (Error e = take_group(items, group); failed(e)) return e;

  // The cursor is finished even when parsing failed, and the place for messages is taken before
  // that. If both fail, the parser's error is the one returned, as it came first.
  const Error error = Parser(statement, cursor, items, group).parse();
  statement.place = cursor.place();
  const Error ending = cursor.finish();
  return failed(error) ? error : ending;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_read_seq_nml(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, ...) {
  // Has to stand in this function, because C++ lets variable arguments be started only where they
  // are declared.
  QARNEL_OPTION_LIST(options, flags, args);
  return run_statement(entry, {state, unit, flags, options}, [&](Statement& statement) {
    return read_group(statement, {codes, args});
  });
}
