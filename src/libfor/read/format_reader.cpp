/*
 * Runs a format against the item list of a sequential, direct or internal READ. The begin
 * functions check the statement, prepare the format and make the first record current. After that,
 * transfer fetches one edit at a time: those that take items go through read_run to read_field,
 * the others to carry_out. The format, the position in the record and the character count all stay
 * in the object, so that a later call goes on where the last one stopped, until finish stores the
 * count and releases the record.
 */
#include "libfor/read/format_reader.h"

#include <algorithm>

#include "libfor/core/report.h"
#include "libfor/core/text.h"
#include "libfor/format/edit_rules.h"

namespace qarnel {
namespace {

// What the record has of the next `width` characters.
std::string_view field_at(const InputRecord& record, std::size_t width) {
  // Tabs can leave the position beyond the end of the text, where substr would throw, so it is
  // limited first. With 5 characters, position 3 and width 4 give the last 2, and position 8 gives
  // an empty field.
  return record.text.substr(std::min(record.position, record.text.size()), width);
}

// Whether all that is left of this call's items has no bytes. Consumes what it looks at.
Error only_empty_items(ItemWalk& items, bool& empty) {
  // The run that ends the search with `empty` false has been taken as well. must_stop can afford
  // that, because it then fails the statement.
  do {
    if (Error e = items.fill(); failed(e)) return e;
    empty = items.ended();
  } while (!empty && items.take_run().bytes() == 0);
  return Error::none;
}

}  // namespace

Error FormatReader::begin(ItemStream& items, const void* format) {
  return statement_.unit ? begin_sequential(items, format) : begin_internal(items, format);
}

Error FormatReader::begin(ItemStream&, const void* format, std::int64_t record) {
  if (Error e = require(statement_, check::formatted, check::direct); failed(e)) return e;
  if (Error e = check_record_number(*statement_.unit, record); failed(e)) return e;
  // The format is prepared before the record is fetched, so an error in the format leaves the
  // record unread.
  if (Error e = prepare_format(format); failed(e)) return e;
  return source_.start_direct(record);
}

Error FormatReader::begin_sequential(ItemStream& items, const void* format) {
  if (Error e = require(statement_, check::formatted, check::sequential); failed(e)) return e;
  if (Error e = prepare_format(format); failed(e)) return e;
  if (Error e = take_advance(statement_, items, advancing_); failed(e)) return e;
  // The SIZE= variable is taken before a record is sought, so abandon can still store a count of 0
  // if start_sequential fails. It also has to leave the stream before transfer, which would take
  // it for an item to be read.
  if (Error e = take_size(items); failed(e)) return e;
  if (Error e = source_.start_sequential(RecordSource::Returns::kept); failed(e)) return e;
  // An advancing READ counts nothing: its SIZE= is set only when there is no record.
  if (advancing_) size_variable_ = {};
  return Error::none;
}

Error FormatReader::begin_internal(ItemStream& items, const void* format) {
  if (Error e = prepare_format(format); failed(e)) return e;
  InternalFile file;
  if (Error e = take_internal_file(items, file); failed(e)) return e;
  // DECODE and the internal READ share one entry point, and only the file descriptor shows which
  // of them this is.
  statement_.file_name = file.encoded ? "DECODE" : "Internal Formatted Read";
  return source_.start_internal(file);
}

Error FormatReader::prepare_format(const void* format) {
  context_ = edit_context_of(statement_);
  return start_format(statement_, format, compiled_, format_);
}

Error FormatReader::take_size(ItemStream& items) {
  if (!statement_.has(FOR_FLAG_ADVANCE | FOR_FLAG_SIZE)) return Error::none;
  for_item_desc item;
  if (Error e = for__next_item(items, item); failed(e)) return e;
  if (!is_integer_or_logical(item.type_code)) report_inconsistency(statement_.entry.source, 590);
  size_variable_ = item.first_value();
  return Error::none;
}

void FormatReader::store_size() const {
  // A null address means that there is no variable to set.
  if (size_variable_.address) store_integer(size_variable_, static_cast<std::int64_t>(characters_read_));
}

Error FormatReader::finish() {
  store_size();
  // A non-advancing READ leaves the record open, so that the next one can go on within it.
  return source_.finish(!advancing_);
}

Error FormatReader::transfer(ItemWalk& items) {
  for (;;) {
    if (Error e = format_.fetch(items.next(), context_); failed(e)) return e;
    if (takes_item(format_.edit().descriptor)) {
      // When the items run out the edit has not been consumed, so the next call finds the same
      // edit in hand.
      if (Error e = items.fill(); failed(e) || items.ended()) return e;
      if (Error e = read_run(items); failed(e)) return e;
    } else {
      bool stop = false;
      if (Error e = must_stop(items, stop); failed(e) || stop) return e;
      if (Error e = carry_out(format_.edit()); failed(e)) return e;
      format_.consume();
    }
  }
}

// Whether the edit in hand, which takes no item, is as far as this call gets.
Error FormatReader::must_stop(ItemWalk& items, bool& stop) const {
  const Descriptor descriptor = format_.edit().descriptor;
  stop = descriptor == Descriptor::suspended;
  if (descriptor != Descriptor::end && descriptor != Descriptor::colon) return Error::none;

  if (descriptor == Descriptor::colon || format_.can_revert()) {
    stop = items.items_remain() != Ahead::data;
    // Arrays without elements are passed here, so that they do not count as items still waiting
    // for an edit.
    if (stop) items.skip_empty_arrays();
    return Error::none;
  }
  // The format is at its end and cannot start over. Items that are left have no edit to take them,
  // which is an error, except for items without bytes under an empty format.
  stop = items.next() != Ahead::data;
  if (!stop && context_.standard_style && format_.is_empty()) {
    if (Error e = only_empty_items(items, stop); failed(e)) return e;
  }
  return stop ? Error::none : Error::no_data_descriptor;
}

Error FormatReader::carry_out(const Edit& edit) {
  std::size_t& position = source_.record().position;
  const auto width = static_cast<std::size_t>(edit.width);
  switch (edit.descriptor) {
    // The end gets this far only when the format starts over for more items, and that moves to a
    // new record just as a slash does: `(I3)` with two integers reads two records.
    case Descriptor::end:
    case Descriptor::slash: return source_.next();
    case Descriptor::literal: return read_literal(edit);
    case Descriptor::tab: position = width; break;
    // The position is unsigned, so a move to the left stops at 0: from position 3, a move by 5
    // gives 0 and not a huge number.
    case Descriptor::tab_left: position -= std::min(position, width); break;
    case Descriptor::tab_right: position += width; break;
    default: break;
  }
  return Error::none;
}

// The format takes the characters in place of its own.
Error FormatReader::read_literal(const Edit& edit) {
  const auto width = static_cast<std::size_t>(edit.width);
  if (Error e = source_.want(width); failed(e)) return e;
  assign_padded({edit.text, width}, field_at(source_.record(), width));
  source_.record().position += width;
  // The whole width counts, even if the record ended early and blanks filled the rest.
  characters_read_ += width;
  return Error::none;
}

// As many values of the run in hand as the edit in hand repeats.
Error FormatReader::read_run(ItemWalk& items) {
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(items.run().count, format_.repeat()));
  if (count == 0) return Error::none;
  // This must be a copy: consume moves the format on, and fit_input_edit then adapts the edit to
  // the type that the whole run shares. With a repeat of 3 and a run of 5, three values are read
  // and two are left for the edits that follow.
  Edit edit = format_.edit();
  format_.consume(count);
  if (edit.descriptor == Descriptor::q) return read_count_left(items.take());

  if (Error e = fit_input_edit(edit, items.run().first_value(), context_); failed(e)) return e;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Error e = read_field(edit, items.take()); failed(e)) return e;
  }
  return Error::none;
}

Error FormatReader::read_count_left(const Value& item) {
  if (!is_integer_or_logical(item.type_code)) return Error::type_mismatch;
  // Past the end of the record this stores 0; at position 4 of 10 characters it stores 6.
  store_integer(item, std::ssize(field_at(source_.record(), std::string_view::npos)));
  return Error::none;
}

Error FormatReader::read_field(const Edit& edit, const Value& item) {
  const auto width = static_cast<std::size_t>(edit.width);
  // This may lengthen the record, so the field can be cut out only afterwards.
  if (Error e = source_.want(width); failed(e)) return e;
  InputRecord& record = source_.record();
  const std::string_view field = field_at(record, width);

  const bool ends_at_comma = edit.descriptor != Descriptor::a && context_.modes.decimal != Decimal::comma;
  const std::size_t comma = ends_at_comma ? field.find(',') : field.npos;
  if (comma == field.npos && field.size() < width) return read_short_field(edit, field, item);

  // A comma ends the field early and is passed along with it. If an I5 edit meets `12,345`, the
  // value is 12, the position moves by 3 and the next field starts at the 3.
  const std::size_t taken = comma == field.npos ? width : comma + 1;
  record.position += taken;
  characters_read_ += taken;
  return for__format_input_item(edit, context_, field.substr(0, comma), item);
}

// The record ends within the field, or before it.
Error FormatReader::read_short_field(const Edit& edit, std::string_view field, const Value& item) {
  const bool pad = context_.modes.pad == Pad::yes;
  if (!pad && context_.standard_style && !source_.is_internal()) {
    return advancing_ ? Error::too_much_data : Error::end_of_record;
  }
  // With padding the position moves by the full width, but only characters that were really there
  // are counted: 2 characters left for a width of 5 add 5 to the position and 2 to the count.
  source_.record().position += pad ? edit.width : field.size();
  characters_read_ += field.size();
  const Error error = pad && !field.empty() ? read_padded(edit, field, item)
                                            : for__format_input_item(edit, context_, field, item);
  // In a non-advancing READ the value is stored first, and the end of the record is reported all
  // the same.
  return failed(error) || advancing_ ? error : Error::end_of_record;
}

// The blanks are really supplied only where they count as zeros.
Error FormatReader::read_padded(const Edit& edit, std::string_view field, const Value& item) const {
  const auto width = static_cast<std::size_t>(edit.width);
  // Declared out here because `field` may refer to it until the conversion is done.
  FieldScratch padded;
  // With A6, `ABCDE` left in the record and an item of 4 bytes, the first 2 characters are dropped
  // and `CDE` remains.
  if (specific_descriptor(edit.descriptor, item.type_code) == Descriptor::a) {
    // An item shorter than the field takes the right end of it.
    field.remove_prefix(std::min(width - std::min(width, item.size), field.size()));
  } else if (context_.modes.blank == Blank::zero) {
    // With `12` in a field of 5, the three blanks have to be present to be read as zeros, which
    // makes the value 12000.
    if (Error e = padded.resize(width); failed(e)) return e;
    assign_padded(padded, field);
    field = view(padded);
  }
  return for__format_input_item(edit, context_, field, item);
}

}  // namespace qarnel
