// List-directed READ, from a unit or an internal file.
#include <cstring>

#include "libfor/read/scanner.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

constexpr Entry sequential_entry{"for_rseq_lis", 782, for_stmt_kind::read,
                                 to_read(Access::sequential, Form::formatted)};
constexpr Entry internal_entry{"for_rint_lis", 527, for_stmt_kind::read, {}, "Internal List-Directed Read"};

class ListReader {
 public:
  explicit ListReader(Statement& statement) : statement_(statement), source_(statement), scanner_(source_) {}

  // The source is started before the scanner, because the scanner's start looks at the current
  // record to see what was taken from it before. The blank mode is overridden after modes_of, so a
  // BLANK= setting of the statement has no effect on list-directed values.
  Error begin(ItemStream& items) {
    if (Error e = statement_.unit ? begin_sequential() : begin_internal(items); failed(e)) return e;
    context_.modes = modes_of(statement_);
    context_.modes.blank = Blank::null;
    context_.standard_style = style_of(statement_).standard_style;
    strict_logical_ = is_strict_about_logicals(statement_);
    scanner_.start(context_.modes.decimal);
    return Error::none;
  }

  Error transfer(ItemWalk& items) {
    for (;;) {
      if (Error e = items.fill(); failed(e) || items.ended()) return e;
      // This comes after the test for the end of the items, so a READ without items succeeds even
      // on an internal file that has no records.
      if (no_records_) return statement_.fail_as(Error::end_of_file, Error::too_much_data);
      if (Error e = read_run(items.take_run()); failed(e)) return e;
    }
  }

  Error finish() { return source_.finish(); }

 private:
  Error begin_sequential() {
    if (Error e = require(statement_, check::not_keyed, check::formatted, check::sequential); failed(e))
      return e;
    return source_.start_sequential(RecordSource::Returns::stripped);
  }

  // The internal file itself arrives through the item stream and is taken off first, which leaves
  // only the items to be read for transfer.
  Error begin_internal(ItemStream& items) {
    InternalFile file;
    if (Error e = take_internal_file(items, file); failed(e)) return e;
    no_records_ = file.record_count == 0;
    return no_records_ ? Error::none : source_.start_internal(file);
  }

  Error read_run(const Run& run) {
    // Array elements without bytes use up no input here. Under `standard_style` they go through
    // the loop, and each takes a value.
    if (run.size == 0 && run.of_array && !context_.standard_style) return Error::none;
    const bool bare_text = context_.standard_style && is_character(run.type_code);
    const std::size_t parts = item_types[run.type_code].parts;
    Value item = run.first_value();
    // `count` and `size` refer to parts, not to whole items. With 2 parts of 4 bytes, a run of 6
    // takes three tokens and the address moves on by 8 each time.
    for (std::size_t done = 0; done < run.count; done += parts, item.address += parts * run.size) {
      if (Error e = scanner_.for__lis_next_token(bare_text); failed(e)) return e;
      // The value has to be stored before the next token is scanned, since its text is valid only
      // while it is current.
      if (Error e = store(item); failed(e)) return e;
    }
    return Error::none;
  }

  Error store(const Value& item) {
    const ListValue& value = scanner_.value();
    // A null value leaves the item as it was: `1,,3` read into three integers sets the first and
    // the third.
    if (value.shape == ListValue::Shape::null) return Error::none;
    if (Error e = store_part(value.first, item); failed(e)) return e;
    if (value.shape == ListValue::Shape::complex) return store_imaginary(value.imaginary, item);
    // A single constant read into a complex item is its real part, so 2.5 gives (2.5, 0).
    if (is_complex(item.type_code)) std::memset(item.address + item.size, 0, item.size);
    return Error::none;
  }

  // A real item drops that part. An integer or logical one leaves it to the next item.
  Error store_imaginary(const Constant& part, const Value& item) {
    if (is_complex(item.type_code))
      return store_part(part, {item.address + item.size, item.size, item.type_code});
    if (is_real_or_complex(item.type_code))
      return part.kind == Constant::Kind::logical ? Error::list_syntax : Error::none;
    // With `(1,2)` and integer items, the first item gets 1 and the next token is 2. A third item
    // then fails with list_syntax.
    scanner_.split_complex();
    return Error::none;
  }

  Error store_part(const Constant& constant, const Value& item) const {
    // In an internal file a mix-up of logicals and other values counts as bad syntax.
    if (strict_logical_ && source_.is_internal() &&
        is_logical(item.type_code) != (constant.kind == Constant::Kind::logical)) {
      return Error::list_syntax;
    }
    return store_constant(constant, item, context_, strict_logical_);
  }

  Statement& statement_;
  EditContext context_;
  bool strict_logical_ = false;
  bool no_records_ = false;  // which is an error only once there is an item
  // Declared ahead of scanner_, which is constructed from it and keeps a reference to it. For the
  // same reason the reader must not be moved to another address.
  RecordSource source_;
  ListScanner scanner_;
};

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_read_seq_lis(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, ...) {
  QARNEL_OPTION_LIST(options, flags, args);
  return first_call<ListReader>(sequential_entry, {state, unit, flags, options}, {codes, args});
}

int32_t for_read_int_lis(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args,
                         ...) {
  QARNEL_OPTION_LIST(options, flags, args);
  return first_call<ListReader>(internal_entry, {state, FOR_UNIT_INTERNAL, flags, options}, {codes, args});
}

int32_t for_read_seq_lis_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<ListReader>(state, {codes, args});
}

int32_t for_read_int_lis_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<ListReader>(state, {codes, args});
}
