// The walk over a compiled format. The interpreter carries out groups, reversion and the descriptors that
// change a mode, and hands every other one to its statement:
//
//   for (;;) {
//     if (Error e = format.fetch(walk.next(), context); failed(e)) return e;
//     ... apply format.edit(), or return if it must wait for the items of the next call ...
//     format.consume();
//   }
//
// An edit stays current until it has been consumed as often as it repeats. A call that runs out of items
// therefore just returns, and the next call fetches the same edit.
#pragma once

#include <cstdint>

#include "libfor/core/error.h"
#include "libfor/format/edit.h"
#include "libfor/unit/item.h"
#include "qarnel/format.h"

namespace qarnel {

class FormatInterpreter {
 public:
  // Begins a statement. `format` is trusted, and must stay in place until the statement ends. `arguments`
  // is the vector that feeds variable format expressions, and is read only if the format has any.
  void start(const void* format, const void* arguments) {
    first_ = next_ = reversion_ = static_cast<char*>(const_cast<void*>(format));
    arguments_ = static_cast<void* const*>(arguments);
    repeat_ = 0;
    depth_ = 0;
    seen_data_ = seen_expression_ = false;
  }

  // Makes the next edit current once the one in hand is used up. The errors are 62 and 68.
  //
  // `ahead` matters only to variable format expressions. At the end of a call one may be put off, since the
  // program has yet to compute what it depends on: the edit is then Descriptor::suspended, and the call must
  // return without consuming it. At the end of the statement a value out of range is no error.
  Error fetch(Ahead ahead, EditContext& context) {
    return repeat_ != 0 ? Error::none : for__next_edit(ahead, context);
  }

  const Edit& edit() const { return edit_; }

  // How many uses the edit has left, at least 1. Only data descriptors and the slash repeat.
  std::uint32_t repeat() const { return repeat_; }

  // Consuming Descriptor::end reverts the format. Starting a new record is the statement's part.
  void consume(std::uint32_t uses = 1) { repeat_ -= uses; }

  // At Descriptor::end: whether reverting would come to a data descriptor. If not, a further item is error
  // 105.
  bool can_revert() const { return seen_data_; }

  // Whether the format is "()".
  bool is_empty() const;

 private:
  struct Entry;

  // The most that a group has handed out so far.
  enum class Yield : std::uint8_t { nothing, edits, items };

  struct Group {
    char* body;
    std::uint32_t passes;
    Yield yield;
  };

  Error for__next_edit(Ahead ahead, EditContext& context);
  bool must_wait(const Entry& entry, Ahead ahead);
  Error evaluate(Entry& entry, Ahead ahead) const;
  Error hand_out(const Entry& entry);
  Error carry_out(const Entry& entry, EditContext& context);
  Error enter_group(const Entry& entry);
  Error end_pass();
  void note(Yield yield);

  // All of this is set by start(), or before it is read.
  Edit edit_;
  char* first_;
  char* next_;
  char* reversion_;
  void* const* arguments_;
  std::uint32_t repeat_;
  std::uint8_t depth_;
  bool seen_data_;  // since the reversion point
  bool seen_expression_;
  Group groups_[FOR_FMT_MAX_DEPTH];
};

}  // namespace qarnel
