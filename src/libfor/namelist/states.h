// The grammar of namelist input: which token may follow which.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace qarnel {

// The values are column numbers in StateTable, so `count` has to stay last.
enum class TokenClass : std::uint8_t {
  end_of_file,
  end_of_record,
  marker,  // "$", "&" or "/": the start or the end of a group
  name,
  subscripts,
  substring,
  component,  // "%" or "."
  equals,
  value,
  comma,
  names_query,   // "?"
  values_query,  // "=?"
  count
};

// The values are row numbers in StateTable. syntax_error is first and therefore 0, which makes it
// the entry of every row that is never set.
enum class ParseState : std::uint8_t {
  syntax_error,
  searching,
  after_marker,
  between_objects,
  after_name,
  after_subscripts,
  after_substring,
  after_component,
  after_equals,
  in_values,
  ended,
  count
};

constexpr bool is_outside_group(ParseState state) {
  return state == ParseState::searching || state == ParseState::after_marker;
}

// In these states the lexer reads constants, where a word may be a value or the next name.
constexpr bool takes_values(ParseState state) {
  return state == ParseState::after_equals || state == ParseState::in_values;
}

class StateTable {
 public:
  // There is no range check, so neither argument may be `count`.
  constexpr ParseState next(ParseState state, TokenClass token) const {
    return rows_[static_cast<std::size_t>(state)][static_cast<std::size_t>(token)];
  }

  struct Step {
    TokenClass token;
    ParseState next;
  };

  // The input may end anywhere, and so may a record, unless `steps` says otherwise.
  constexpr void set_row(ParseState state, ParseState otherwise, std::initializer_list<Step> steps) {
    Row& row = rows_[static_cast<std::size_t>(state)];
    // The order matters, as later assignments replace earlier ones. after_marker, for example,
    // sends the end of a record back to searching instead of staying put.
    row.fill(otherwise);
    row[static_cast<std::size_t>(TokenClass::end_of_file)] = ParseState::ended;
    row[static_cast<std::size_t>(TokenClass::end_of_record)] = state;
    for (const Step& step : steps) row[static_cast<std::size_t>(step.token)] = step.next;
  }

 private:
  using Row = std::array<ParseState, static_cast<std::size_t>(TokenClass::count)>;

  std::array<Row, static_cast<std::size_t>(ParseState::count)> rows_{};
};

// Built at compile time. The input "$G X=1,2 Y=3 $" goes through after_marker, between_objects,
// after_name, after_equals and in_values, returns to after_name at Y, and comes to ended at the
// last marker.
inline constexpr StateTable for_nml_state_table = [] {
  using T = TokenClass;
  using enum ParseState;
  StateTable table;
  table.set_row(searching, searching, {{T::marker, after_marker}});
  // A marker with no name right after it in the same record did not open a group.
  table.set_row(after_marker, searching, {{T::name, between_objects}, {T::end_of_record, searching}});
  table.set_row(between_objects, syntax_error,
                {{T::name, after_name},
                 {T::marker, ended},
                 {T::names_query, between_objects},
                 {T::values_query, between_objects}});
  table.set_row(after_name, syntax_error,
                {{T::subscripts, after_subscripts},
                 {T::substring, after_substring},
                 {T::component, after_component},
                 {T::equals, after_equals}});
  // A second set of subscripts is an error, but a substring may follow the first.
  table.set_row(
      after_subscripts, syntax_error,
      {{T::substring, after_substring}, {T::component, after_component}, {T::equals, after_equals}});
  // A substring can have no components, so only "=" is left.
  table.set_row(after_substring, syntax_error, {{T::equals, after_equals}});
  // Going back to after_name allows chains of any length, such as A%B(2)%C.
  table.set_row(after_component, syntax_error, {{T::name, after_name}});
  // A comma straight after "=" stands for a first value that is left out. A name is not accepted
  // until a value or a comma has been read.
  table.set_row(after_equals, syntax_error,
                {{T::value, in_values}, {T::comma, in_values}, {T::marker, ended}});
  // A name here ends the values and begins the next object, with no separator required. A query
  // also ends them, and a new name must follow before more values.
  table.set_row(in_values, syntax_error,
                {{T::value, in_values},
                 {T::comma, in_values},
                 {T::name, after_name},
                 {T::marker, ended},
                 {T::names_query, between_objects},
                 {T::values_query, between_objects}});
  return table;
}();

}  // namespace qarnel
