// Namelist WRITE, to a unit or an internal file.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "libfor/namelist/group.h"
#include "libfor/namelist/layout.h"
#include "libfor/write/list_value.h"
#include "qarnel/namelist.h"

namespace qarnel {
namespace {

constexpr Entry entry{"for_wseq_nml", __LINE__, for_stmt_kind::write,
                      to_write(Access::sequential, Form::formatted), "Internal NML Write or ENCODE"};

// On a unit a name is padded to the next multiple of this.
constexpr std::size_t tab_width = 8;

// A number with a character before it, such as the subscripts "(1" and ",-2", or the repeat count " 3*".
class Numeral {
 public:
  // The longest case is one character before, 20 for the smallest 64-bit integer with its sign,
  // and one after, which makes 22 of the 24. `after` may have three characters at most.
  Numeral(char before, std::int64_t number, std::string_view after) {
    text_[0] = before;
    size_ = std::ranges::copy(after, std::to_chars(text_ + 1, std::end(text_), number).ptr).out - text_;
  }

  // The view points into this object and must not outlive it.
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[24];
  std::size_t size_;
};

// for__nml_write_items and write_components call each other for nested derived types. They share
// `designator_`, the path of names and subscripts so far, and `member_written_`, which tells the
// next end_member whether there is something to end.
class GroupWriter {
 public:
  // The sink must have been started, since the layout asks it for its kind. `context_` has to be
  // declared before `delimiter_`, which is initialized from it.
  GroupWriter(const Statement& statement, RecordSink& sink)
      : statement_(statement),
        sink_(sink),
        layout_(statement, sink),
        context_(list_context_of(statement)),
        separator_(style_of(statement).relaxed_records ? ' ' : ','),
        delimiter_(context_.standard_style ? delimiter_of(context_.modes.delim) : '\'') {}

  Error write(const for_nml_group& group);

 private:
  bool keeps_case() const { return statement_.has(FOR_FLAG_KEEP_NAME_CASE); }
  Error between_members(Error error);
  Error write_opening(std::string_view name);
  Error write_closing();
  Error end_member(char separator);

  Error for__nml_write_items(const Member& member, std::int64_t offset);
  Error write_components(const Member& member, ElementWalk& elements, std::int64_t offset);
  Error add_name(std::string_view name);
  Error add_subscripts(const ElementWalk& elements);
  Error write_designator(std::size_t name_length);

  Error write_values(const Member& member, ElementWalk& elements, std::int64_t offset);
  Error write_repeated(const Value& value, std::int64_t count);
  Error write_value(const Value& value, std::string_view count);
  Error write_number(const Value& value, std::string_view count);
  Error write_complex(const Value& value, std::string_view count);
  Error write_characters(std::string_view text, std::string_view count);

  const Statement& statement_;
  RecordSink& sink_;
  NamelistLayout layout_;
  const EditContext context_;
  const char separator_;
  const char delimiter_;
  DeferredOverflow overflow_;
  Vector<char, 256> designator_;
  bool member_written_ = false;  // and not yet ended
};

Error GroupWriter::write(const for_nml_group& group) {
  if (Error e = between_members(write_opening(group.name)); failed(e)) return e;
  for (MemberList members = group.members; !members.ended();) {
    Member member;
    // Each pass first ends the member before it, so the last member of the list gets no separator.
    if (Error e = between_members(end_member(separator_)); failed(e)) return e;
    if (Error e = members.next(member); failed(e)) return e;
    designator_.clear();
    if (Error e = for__nml_write_items(member, 0); failed(e)) return e;
  }
  if (Error e = between_members(write_closing()); failed(e)) return e;
  // The output is finished before a noted field overflow is returned.
  if (Error e = sink_.finish(); failed(e)) return e;
  return overflow_.result(statement_);
}

// An internal file that fills up there gets what has been written. After other errors it is as it was.
Error GroupWriter::between_members(Error error) {
  // Errors from for__nml_write_items do not pass through here, so they return without this call.
  if (error == Error::too_many_records) sink_.abandon();
  return error;
}

Error GroupWriter::write_opening(std::string_view name) {
  if (Error e = add_name(name); failed(e)) return e;
  if (Error e = layout_.begin_record(); failed(e)) return e;
  if (Error e = layout_.put({context_.standard_style ? "&" : "$", view(designator_)}); failed(e)) return e;
  // On a unit "&GRP" has a record to itself. In an internal file a blank and the first member
  // follow it, and put_separator marks where that member starts so that it can move on alone.
  return sink_.is_internal() ? layout_.put_separator(' ') : layout_.for__nml_next_record();
}

Error GroupWriter::write_closing() {
  // When the last members were skipped as empty, end_member has already begun a new record and
  // cleared the flag, so no blank record comes before the end.
  if (member_written_ && !sink_.is_internal()) {
    if (Error e = layout_.for__nml_next_record(); failed(e)) return e;
  }
  return layout_.put({context_.standard_style ? "/" : keeps_case() ? "$end" : "$END"});
}

Error GroupWriter::end_member(char separator) {
  // The flag is cleared as it is read, so a skipped member leads to neither a second separator nor
  // a blank record.
  if (!std::exchange(member_written_, false)) return Error::none;
  if (Error e = layout_.put_separator(separator); failed(e)) return e;
  return sink_.is_internal() ? Error::none : layout_.for__nml_next_record();
}

// `offset` leads from the first element of the enclosing object to the one being written.
Error GroupWriter::for__nml_write_items(const Member& member, std::int64_t offset) {
  // Other empty members, outside standard style, still get their name and "=" with no value behind
  // it.
  if (member.is_empty() && (context_.standard_style || member.is_derived())) return Error::none;
  if (Error e = add_name(member.name); failed(e)) return e;

  // Elements with a count but no bounds lie one after another, and are walked as one dimension
  // from 1 with the element size as its stride. The walk refers to this object, which must live as
  // long as `elements`.
  const for_item_dimension side_by_side{1, static_cast<std::int64_t>(member.count),
                                        static_cast<std::int64_t>(member.first.size)};
  ElementWalk elements;
  elements.start(member.bounds.empty() && member.count > 1 ? std::span(&side_by_side, 1) : member.bounds);
  if (member.is_derived()) return write_components(member, elements, offset);

  member_written_ = true;
  if (Error e = write_designator(member.name.size()); failed(e)) return e;
  if (statement_.has(FOR_FLAG_NAMES_ONLY)) return Error::none;
  if (!sink_.is_internal()) {
    // The padding goes by the last name, not by the whole designator: a name of 5 gets 3 blanks,
    // and one of 8 gets 8 more. write_designator has left room for "=", so room() - 1 cannot wrap
    // around, and the limit keeps that place free.
    const std::size_t blanks = std::min(tab_width - member.name.size() % tab_width, sink_.room() - 1);
    if (Error e = sink_.append_blanks(blanks); failed(e)) return e;
  }
  if (Error e = sink_.append("="); failed(e)) return e;
  return member.is_empty() ? Error::none : write_values(member, elements, offset);
}

// Needs at least one element, as the loop tests only after its first pass. The caller has already
// turned away empty derived members.
Error GroupWriter::write_components(const Member& member, ElementWalk& elements, std::int64_t offset) {
  const std::size_t name_end = designator_.size();
  do {
    designator_.truncate(name_end);
    if (Error e = add_subscripts(elements); failed(e)) return e;
    if (Error e = designator_.push_back('%'); failed(e)) return e;
    const std::size_t prefix_end = designator_.size();
    // The list is copied for each element, so it starts again at the first component: A(1)%X,
    // A(1)%Y, A(2)%X, A(2)%Y.
    for (MemberList components = member.components; !components.ended();) {
      Member component;
      // What is ended here may also be the last component of the previous element or of a nested
      // type.
      if (Error e = end_member(','); failed(e)) return e;
      if (Error e = components.next(component); failed(e)) return e;
      designator_.truncate(prefix_end);
      // Component addresses belong to the first element of the enclosing object, so the byte
      // offsets of all enclosing walks add up. For the second element of an outermost array with a
      // stride of 16, this passes 16.
      if (Error e = for__nml_write_items(component, offset + elements.offset()); failed(e)) return e;
    }
  } while (elements.for__next_index());
  return Error::none;
}

Error GroupWriter::add_name(std::string_view name) {
  for (const char c : name) {
    const bool folds = !keeps_case() && c >= 'a' && c <= 'z';
    if (Error e = designator_.push_back(folds ? static_cast<char>(c - 'a' + 'A') : c); failed(e)) return e;
  }
  return Error::none;
}

// A scalar has rank 0 and gets no parentheses. Subscripts 1 and -2 are added as "(1" and ",-2)".
Error GroupWriter::add_subscripts(const ElementWalk& elements) {
  for (int d = 0; d < elements.rank(); ++d) {
    const Numeral subscript(d == 0 ? '(' : ',', elements.subscript(d), d + 1 == elements.rank() ? ")" : "");
    if (Error e = designator_.append(subscript.text()); failed(e)) return e;
  }
  return Error::none;
}

// A long one is cut after ")" and "%". There is room for "=" behind it.
Error GroupWriter::write_designator(std::size_t name_length) {
  std::string_view rest = view(designator_);
  // For A(2)%X with a name length of 1 the pieces are "A(2)" and "%", and "X" is left for the end.
  // Whatever stands before the last name ends in "%", so each search finds a place to cut.
  while (rest.size() > name_length) {
    const std::size_t length = rest.find_first_of(")%") + 1;
    if (Error e = layout_.put({rest.substr(0, length)}); failed(e)) return e;
    rest.remove_prefix(length);
  }
  if (Error e = layout_.for__nml_make_room(name_length + 1); failed(e)) return e;
  return sink_.append(rest);
}

Error GroupWriter::write_values(const Member& member, ElementWalk& elements, std::int64_t offset) {
  const bool undelimited = is_character(member.first.type_code) && delimiter_ == 0;
  // Undelimited text runs together without separators or counts. Members without bounds are not
  // counted either, even if they have several elements.
  const bool counts_repeats = !member.bounds.empty() && !undelimited;
  const auto element = [&] { return member.first.address + offset + elements.offset(); };

  for (bool more = true; more;) {
    const Value value{element(), member.first.size, member.first.type_code};
    std::int64_t run = 1;
    // The step stands first because it must be taken even when repeats are not counted. Afterwards
    // the walk is at the element that begins the next run: 5, 5, 5, 7 gives a run of 3 and then 7
    // alone. Elements are compared by their bytes, so 0.0 and -0.0 are not repeats.
    while ((more = elements.for__next_index()) && counts_repeats &&
           std::memcmp(element(), value.address, value.size) == 0) {
      ++run;
    }
    if (Error e = run > 1 ? write_repeated(value, run) : write_value(value, ""); failed(e)) return e;
    // The last value gets no separator here, since end_member adds one when the list goes on.
    if (Error e = more && !undelimited ? layout_.put_separator(separator_) : Error::none; failed(e)) return e;
  }
  return Error::none;
}

// Records are broken as if the count filled the field of an integer, even where no record is that long.
Error GroupWriter::write_repeated(const Value& value, std::int64_t count) {
  const auto width_of = [&](int type_code) -> std::size_t {
    return list_edit(type_code, context_.second_layout).width;
  };
  const std::size_t value_width = is_character(value.type_code) ? value.size : width_of(value.type_code);
  // The 1 is for "*". This call may leave less room than it asks for, and write_value then makes
  // sure of what it really needs.
  if (Error e = layout_.prefer_room(width_of(FOR_TYPE_INTEGER4) + 1 + value_width); failed(e)) return e;
  // The temporary lives until write_value has returned, and so does the view of its text.
  return write_value(value, Numeral(' ', count, "*").text());
}

Error GroupWriter::write_value(const Value& value, std::string_view count) {
  if (is_character(value.type_code)) return write_characters(value.text(), count);
  return is_complex(value.type_code) ? write_complex(value, count) : write_number(value, count);
}

Error GroupWriter::write_number(const Value& value, std::string_view count) {
  Edit edit = list_edit(value.type_code, context_.second_layout);
  if (edit.width == 0) return Error::invalid_argument;
  // A bare number has one blank before it instead of a padded field. After a count that blank
  // would part the value from "*", so the field form below is used.
  if (context_.no_leading_blanks && count.empty() && !is_logical(value.type_code)) {
    BareValue number;
    if (Error e = overflow_.note(number.edit(value, context_)); failed(e)) return e;
    return layout_.put({" ", number.text()});
  }

  // The value follows "*" directly, and the blanks of its field come after it.
  edit.left_justified = !count.empty();
  // Room is made for count and field at once, so no record ends between them.
  if (Error e = layout_.for__nml_make_room(count.size() + edit.width); failed(e)) return e;
  if (Error e = sink_.append(count); failed(e)) return e;
  if (Error e = sink_.reserve(edit.width); failed(e)) return e;
  if (Error e = overflow_.note(for__format_output_item(value, edit, context_, sink_.field())); failed(e))
    return e;
  // The field counts as written only after it has been reserved and formatted without error.
  sink_.advance(edit.width);
  return Error::none;
}

Error GroupWriter::write_complex(const Value& value, std::string_view count) {
  // This is the size of one part, while value.size covers both. The second part begins that many
  // bytes after the first.
  const std::size_t size = item_types[value.type_code].size;
  BareValue parts[2];
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    const Value part{value.address + i * size, size, value.type_code};
    if (Error e = overflow_.note(parts[i].edit(part, context_)); failed(e)) return e;
  }
  // A single put keeps the constant and its count in one record.
  return layout_.put({count, "(", parts[0].text(), ",", parts[1].text(), ")"});
}

Error GroupWriter::write_characters(std::string_view text, std::string_view count) {
  // The count is empty here, because write_values does not look for repeats in undelimited text.
  if (delimiter_ == 0) return layout_.put_text(text);
  FieldScratch constant;
  if (Error e = delimit(text, delimiter_, constant); failed(e)) return e;
  return layout_.put_constant(count, view(constant));
}

Error start_sequential(Statement& statement, RecordSink& sink) {
  // The checks come first, so a unit that does not qualify is not repositioned.
  if (Error e = require(statement, check::writable, check::not_direct, check::formatted); failed(e)) return e;
  if (Error e = go_to_position(statement, Error::write); failed(e)) return e;
  return sink.start_sequential(*statement.unit);
}

Error start_internal(Statement& statement, RecordSink& sink, ItemStream& items) {
  // The stream is passed by reference because take_group reads on from where the sink leaves it.
  if (Error e = sink.start_internal(items); failed(e)) return e;
  statement.file_name = sink.internal_file().encoded ? "NML ENCODE" : "Internal NML Write";
  return sink.capacity() == 0 ? Error::too_many_records : Error::none;
}

Error write_group(Statement& statement, ItemStream items) {
  RecordSink sink;
  // A statement without a unit writes to an internal file. Either way the sink is started before
  // GroupWriter builds its layout on it.
  if (Error e = statement.unit ? start_sequential(statement, sink) : start_internal(statement, sink, items);
      failed(e))
    return e;
  for_nml_group group;
  if (Error e = take_group(items, group); failed(e)) return e;
  return GroupWriter(statement, sink).write(group);
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_write_seq_nml(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, ...) {
  QARNEL_OPTION_LIST(options, flags, args);
  // `codes` and `args` together are the item stream that holds the group, and the variable
  // arguments supply the options.
  return run_statement(entry, {state, unit, flags, options}, [&](Statement& statement) {
    return write_group(statement, {codes, args});
  });
}
