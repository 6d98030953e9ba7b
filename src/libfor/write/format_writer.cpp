#include "libfor/write/format_writer.h"

#include <algorithm>

#include "libfor/format/data_edit.h"

namespace qarnel {

Error FormatWriter::start(const void* format) {
  context_ = edit_context_of(statement_);
  return start_format(statement_, format, compiled_, format_);
}

Error FormatWriter::transfer(ItemWalk& items) {
  for (;;) {
    if (Error e = format_.fetch(items.next(), context_); failed(e)) return e;
    if (takes_item(format_.edit().descriptor)) {
      if (Error e = find_value(items); failed(e) || items.ended()) return e;
      if (Error e = write_values(items); failed(e)) return e;
    } else {
      if (!goes_on(items)) return Error::none;
      if (Error e = control(format_.edit()); failed(e)) return e;
      format_.consume();
    }
  }
}

// Whether the descriptor in hand, which takes no item, lets the format go on in this call.
inline bool FormatWriter::goes_on(ItemWalk& items) const {
  switch (format_.edit().descriptor) {
    case Descriptor::suspended: return false;
    case Descriptor::end:
      // Only standard style excuses an empty array from needing a data descriptor.
      if (!format_.can_revert() && !context_.standard_style) return items.next() == Ahead::data;
      [[fallthrough]];
    case Descriptor::colon:
      if (items.items_remain() == Ahead::data) return true;
      items.skip_empty_arrays();
      return false;
    default: return true;
  }
}

// Empty arrays take no descriptor, and empty strings take one only in standard style.
inline Error FormatWriter::find_value(ItemWalk& items) const {
  for (;;) {
    if (Error e = items.fill(); failed(e) || items.ended()) return e;
    const Run& run = items.run();
    if (run.count != 0 && (run.size != 0 || context_.standard_style)) return Error::none;
    items.take_run();
  }
}

// As many values of the run as the descriptor repeats for.
inline Error FormatWriter::write_values(ItemWalk& items) {
  Edit edit = format_.edit();
  if (Error e = fit_output_edit(edit, items.run().first_value(), context_); failed(e)) return e;
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(format_.repeat(), items.run().count));
  format_.consume(count);
  only_reverted_ = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Value value = items.take();
    if (Error e = edit.minimal ? write_minimal_field(value, edit) : write_field(value, edit); failed(e))
      return e;
  }
  return Error::none;
}

inline Error FormatWriter::write_field(const Value& value, const Edit& edit) {
  if (Error e = sink_.reserve(edit.width); failed(e)) return e;
  if (Error e = overflow_.note(for__format_output_item(value, edit, context_, sink_.field())); failed(e))
    return e;
  sink_.advance(edit.width);
  return Error::none;
}

Error FormatWriter::write_minimal_field(const Value& value, const Edit& edit) {
  FieldScratch scratch;
  std::string_view text;
  if (Error e = overflow_.note(format_minimal_item(value, edit, context_, scratch, text)); failed(e))
    return e;
  return sink_.append(text);
}

Error FormatWriter::control(const Edit& edit) {
  OutputRecord& record = sink_.record();
  const auto width = static_cast<std::size_t>(edit.width);
  switch (edit.descriptor) {
    case Descriptor::end:
      if (!format_.can_revert()) return Error::no_data_descriptor;
      only_reverted_ = true;
      return sink_.next_record();
    case Descriptor::slash: return sink_.next_record();
    case Descriptor::literal: only_reverted_ = false; return sink_.append({edit.text, width});
    case Descriptor::tab_right: return skip_right(width);
    case Descriptor::tab_left: record.position -= std::min(width, record.position - record.left_limit); break;
    case Descriptor::tab: record.position = record.left_limit + width; break;
    case Descriptor::dollar: ask_for_prompt(); break;
    default: break;
  }
  return Error::none;
}

// On a unit that the program has numbered itself, the columns must exist even if nothing follows.
Error FormatWriter::skip_right(std::size_t count) {
  sink_.record().position += count;
  return statement_.unit_number >= 0 ? sink_.extend(sink_.position()) : Error::none;
}

void FormatWriter::ask_for_prompt() {
  if (sink_.is_sequential() && statement_.unit->style.relaxed_records) {
    advancing = false;
  } else {
    sink_.record().prompt_pending = true;
  }
}

Error FormatWriter::finish() {
  if (!advancing) {
    leave_record_waiting(*statement_.unit);
  } else if (only_reverted_ && sink_.is_sequential()) {
    // The items that made the format revert have all turned out to be empty strings.
    abandon_output_text(*statement_.unit);
  } else if (Error e = sink_.finish(); failed(e)) {
    return e;
  }
  return overflow_.result(statement_);
}

}  // namespace qarnel
