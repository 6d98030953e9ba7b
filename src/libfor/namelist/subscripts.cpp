/*
 * Parses what stands inside a designator's parentheses in layers: a field is an optional integer,
 * a range is one field or two around a colon, and a triplet adds a step. The shared cursor carries
 * the position from one layer to the next, and the first failure is returned at once. Both entry
 * points take the closing parenthesis themselves.
 */
#include "libfor/namelist/subscripts.h"

#include "cvt/text.h"

namespace qarnel {
namespace {

// An integer or nothing, and the space around it.
Error parse_field(Cursor& cursor, std::optional<std::int64_t>& field) {
  if (Error e = cursor.skip_space(); failed(e)) return e;
  const bool has_sign = is_sign(cursor.peek());
  const std::string_view text = cursor.take(cursor.span_of(is_digit, has_sign));
  if (text.empty()) return Error::none;
  // A lone sign is taken as text but does not end in a digit, so it fails here, as does a number
  // that read_signed refuses.
  if (!is_digit(text.back()) || cvt::read_signed(text, 0, field.emplace()) != cvt_ok)
    return Error::namelist_syntax;
  return cursor.skip_space();
}

Error parse_range(Cursor& cursor, Triplet& range) {
  if (Error e = parse_field(cursor, range.start); failed(e)) return e;
  range.has_colon = cursor.take_if(':');
  if (range.has_colon) return parse_field(cursor, range.end);
  // A single 5 becomes the range 5 to 5. Without a colon the number is required, so empty
  // parentheses fail.
  range.end = range.start;
  return range.start ? Error::none : Error::namelist_syntax;
}

Error parse_triplet(Cursor& cursor, Triplet& triplet) {
  if (Error e = parse_range(cursor, triplet); failed(e)) return e;
  if (!cursor.take_if(':')) return Error::none;
  std::optional<std::int64_t> step;
  if (Error e = parse_field(cursor, step); failed(e)) return e;
  // A second colon must bring a step: in 1:9: the missing one becomes 0 and is refused like a
  // written 0.
  triplet.step = step.value_or(0);
  return triplet.step != 0 ? Error::none : Error::namelist_syntax;
}

}  // namespace

Error for__nml_parse_subscripts(Cursor& cursor, for_nml_token& token) {
  token.kind = TokenClass::subscripts;
  token.triplets.clear();
  do {
    if (token.triplets.size() == FOR_MAX_ITEM_RANK) return Error::namelist_syntax;
    if (Error e = token.triplets.push_back({}); failed(e)) return e;
    if (Error e = parse_triplet(cursor, token.triplets.back()); failed(e)) return e;
  } while (cursor.take_if(','));
  return cursor.take_if(')') ? Error::none : Error::namelist_syntax;
}

Error parse_substring(Cursor& cursor, for_nml_token& token) {
  Triplet range;
  if (Error e = parse_range(cursor, range); failed(e)) return e;
  // A bound that is left out passes as 1. The bounds are not compared with each other, so 5:2 gets
  // through.
  if (!range.has_colon || range.start.value_or(1) < 1 || range.end.value_or(1) < 1 || !cursor.take_if(')'))
    return Error::namelist_syntax;
  token.kind = TokenClass::substring;
  token.triplets.clear();
  return token.triplets.push_back(range);
}

}  // namespace qarnel
