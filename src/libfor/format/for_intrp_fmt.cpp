/*
 * Walks a compiled format entry by entry, carries out groups, scale factors and modes itself, and
 * hands the other edits to the statement. A table built at compile time tells which fields an
 * opcode's entry holds and what it hands out. for__next_edit() unpacks the entry at the cursor,
 * evaluates its variable fields and passes it to hand_out() or carry_out(). Open groups lie on a
 * stack with the passes they have left, and what a group has handed out decides whether it runs
 * again.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "libfor/core/report.h"
#include "libfor/core/unaligned.h"
#include "libfor/format/compiler.h"
#include "libfor/format/edit_rules.h"
#include "libfor/format/interpreter.h"

namespace qarnel {
namespace {

constexpr const char* source_name = "for_intrp_fmt";
constexpr int reserved_opcode = FOR_FMT_ESWDE + 1;
// Free for this use because no entry ever stands for Descriptor::suspended.
constexpr Descriptor not_handed_out = Descriptor::suspended;

// The fields that a descriptor is written with, which are those that its short entry holds.
enum class Fields : std::uint8_t { none, repeat, w, repeat_w, repeat_w_d, repeat_w_d_e, text };

// A long opcode and its short twin share one record, so the code below can switch on `base` alone,
// and an entry is short where its opcode differs from `base`.
struct for_fmt_opcode_info {
  std::uint8_t base = 0;  // the long opcode; 0 where there is no such entry
  Fields fields = Fields::none;
  Descriptor descriptor = not_handed_out;
  bool implies_one_digit = false;  // m is 1, whatever the entry holds
};

// Short opcodes are numbered in the order of long_forms, which makes that order part of the
// encoding: a short form put in the middle renumbers those after it.
constexpr auto opcode_info = [] {
  using enum Fields;
  using D = Descriptor;
  constexpr for_fmt_opcode_info long_forms[] = {
      {FOR_FMT_BEGIN},
      {FOR_FMT_END, none, D::end},
      {FOR_FMT_GROUP, repeat},
      {FOR_FMT_GROUP_END},
      {FOR_FMT_BN},
      {FOR_FMT_BZ},
      {FOR_FMT_SP},
      {FOR_FMT_SS},
      {FOR_FMT_S},
      {FOR_FMT_P, w},
      {FOR_FMT_X, repeat, D::tab_right},
      {FOR_FMT_T, w, D::tab},
      {FOR_FMT_TL, w, D::tab_left},
      {FOR_FMT_TR, w, D::tab_right},
      {FOR_FMT_Q, none, D::q},
      {FOR_FMT_DOLLAR, none, D::dollar},
      {FOR_FMT_COLON, none, D::colon},
      {FOR_FMT_SLASH, repeat, D::slash},
      {FOR_FMT_A, repeat, D::a},
      {FOR_FMT_D, repeat, D::d},
      {FOR_FMT_E, repeat, D::e},
      {FOR_FMT_F, repeat, D::f},
      {FOR_FMT_G, repeat, D::g},
      {FOR_FMT_I, repeat, D::i, true},
      {FOR_FMT_L, repeat, D::l},
      {FOR_FMT_O, repeat, D::o, true},
      {FOR_FMT_Z, repeat, D::z, true},
      {FOR_FMT_LITERAL, text, D::literal},
      {FOR_FMT_AW, repeat_w, D::a},
      {FOR_FMT_DWD, repeat_w_d, D::d},
      {FOR_FMT_EWD, repeat_w_d, D::e},
      {FOR_FMT_EWDE, repeat_w_d_e, D::e},
      {FOR_FMT_FWD, repeat_w_d, D::f},
      {FOR_FMT_GWD, repeat_w_d, D::g},
      {FOR_FMT_GWDE, repeat_w_d_e, D::g},
      {FOR_FMT_IW, repeat_w, D::i},
      {FOR_FMT_IWM, repeat_w_d, D::i},
      {FOR_FMT_LW, repeat_w, D::l},
      {FOR_FMT_OW, repeat_w, D::o},
      {FOR_FMT_OWM, repeat_w_d, D::o},
      {FOR_FMT_ZW, repeat_w, D::z},
      {FOR_FMT_ZWM, repeat_w_d, D::z},
      {FOR_FMT_B, repeat, D::b, true},
      {FOR_FMT_BW, repeat_w, D::b},
      {FOR_FMT_BWM, repeat_w_d, D::b},
      {FOR_FMT_EN, repeat, D::en},
      {FOR_FMT_ENWD, repeat_w_d, D::en},
      {FOR_FMT_ENWDE, repeat_w_d_e, D::en},
      {FOR_FMT_ES, repeat, D::es},
      {FOR_FMT_ESWD, repeat_w_d, D::es},
      {FOR_FMT_ESWDE, repeat_w_d_e, D::es},
      {FOR_FMT_RU},
      {FOR_FMT_RD},
      {FOR_FMT_RZ},
      {FOR_FMT_RN},
      {FOR_FMT_RC},
      {FOR_FMT_RP},
      {FOR_FMT_DC},
      {FOR_FMT_DP},
  };
  std::array<for_fmt_opcode_info, UINT8_MAX + 1> table;
  table.fill({});
  int short_opcode = FOR_FMT_FIRST_SHORT;
  for (const for_fmt_opcode_info& form : long_forms) {
    table[form.base] = form;
    if (form.fields == text || form.fields == repeat_w_d_e) continue;
    for_fmt_opcode_info& short_form = table[short_opcode++] = form;
    // A long Iw, Ow, Zw or Bw carries its own m, which a short one has no room for.
    short_form.implies_one_digit |=
        form.fields == repeat_w && (form.descriptor == D::i || edits_bits(form.descriptor));
  }
  return table;
}();

// Catches a short form too many or too few, but not two earlier ones that are swapped.
static_assert(opcode_info[FOR_FMT_LAST_SHORT].base == FOR_FMT_DP);

// The bits of for_fmt_entry::variable, and the order of the operands.
enum Operand { repeat_operand, w_operand, d_operand, e_operand, operand_count };

const for_fmt_opcode_info& info_at(const char* place) { return opcode_info[load_as<std::uint8_t>(place)]; }

// By address, the word at `index` points to the value. By function, that word must be null and the
// one after it holds the function, which is given the index and the whole vector.
std::int32_t value_of(for_fmt_operand operand, void* const* arguments) {
  if (operand.type != FOR_TYPE_INTEGER4) report_inconsistency(source_name, 2238);
  void* const* word = arguments + operand.index;
  if (operand.kind == FOR_FMT_BY_ADDRESS) return load_as<std::int32_t>(*word);
  if (operand.kind != FOR_FMT_BY_FUNCTION) report_inconsistency(source_name, 2235);
  if (*word) report_inconsistency(source_name, 2230);
  return load_as<for_fmt_function>(word + 1)(operand.index, arguments);
}

struct Range {
  std::int32_t low;
  std::int32_t high;
};

// A distance may be 0, but a repeat count may not. A scale factor excludes INT32_MIN, whose
// negation would overflow.
Range range_of(int operand, int opcode) {
  constexpr Range count{0, INT16_MAX};
  const bool moves = opcode == FOR_FMT_X || opcode == FOR_FMT_TL || opcode == FOR_FMT_TR;
  switch (operand) {
    case repeat_operand: return moves ? count : Range{1, INT32_MAX};
    case w_operand: return opcode == FOR_FMT_P ? Range{-INT32_MAX, INT32_MAX} : count;
    case d_operand: return count;
    default: return {0, UINT8_MAX};
  }
}

// Returns false for an opcode that sets no mode.
bool set_mode(int opcode, EditModes& modes) {
  switch (opcode) {
    case FOR_FMT_BN: modes.blank = Blank::null; return true;
    case FOR_FMT_BZ: modes.blank = Blank::zero; return true;
    case FOR_FMT_S: modes.sign = Sign::processor_defined; return true;
    case FOR_FMT_SP: modes.sign = Sign::plus; return true;
    case FOR_FMT_SS: modes.sign = Sign::suppress; return true;
    case FOR_FMT_RU: modes.round = Round::up; return true;
    case FOR_FMT_RD: modes.round = Round::down; return true;
    case FOR_FMT_RZ: modes.round = Round::zero; return true;
    case FOR_FMT_RN: modes.round = Round::nearest; return true;
    case FOR_FMT_RC: modes.round = Round::compatible; return true;
    case FOR_FMT_RP: modes.round = Round::processor_defined; return true;
    case FOR_FMT_DC: modes.decimal = Decimal::comma; return true;
    case FOR_FMT_DP: modes.decimal = Decimal::point; return true;
    default: return false;
  }
}

}  // namespace

// An entry of any form, unpacked.
struct FormatInterpreter::Entry {
  explicit Entry(char* start) : place(start), info(info_at(start)) {
    const int opcode = load_as<std::uint8_t>(place);
    if (opcode == FOR_FMT_LITERAL) {
      w = load_as<for_fmt_literal>(place).length;
      size = literal_entry_size(w);
    } else if (opcode == info.base) {
      unpack(load_as<for_fmt_entry>(place));
    } else {
      unpack(load_as<for_fmt_short_entry>(place));
    }
  }

  void unpack(const for_fmt_entry& entry) {
    repeat = entry.repeat;
    w = entry.w;
    d = entry.d;
    e = entry.e;
    variable = entry.variable % (1 << operand_count);
    // One variable field is enough for the whole table of four operands to follow the entry.
    size = sizeof entry + (variable ? operand_count * sizeof(for_fmt_operand) : 0);
  }

  void unpack(const for_fmt_short_entry& entry) {
    size = sizeof entry;
    if (info.fields == Fields::none) return;
    repeat = info.fields == Fields::repeat ? entry.operand : entry.repeat;
    // Brings back the sign of a scale factor: 65534 is -2.
    w = info.base == FOR_FMT_P ? static_cast<std::int16_t>(entry.operand) : entry.operand;
    if (info.fields != Fields::repeat_w_d) return;
    // Both share the operand: 522 is 2 * 256 + 10, which gives w 10 and d 2, as in F10.2.
    w = entry.operand & UINT8_MAX;
    d = entry.operand >> 8;
  }

  // Leaves out Q, which takes an item but neither repeats nor counts as data for reversion.
  bool is_data() const { return info.descriptor > Descriptor::q; }

  char* place;
  for_fmt_opcode_info info;
  std::size_t size;
  std::uint32_t repeat = 0;
  std::int32_t w = 0;
  std::int32_t d = 0;
  std::uint8_t e = 0;
  std::uint8_t variable = 0;
};

bool FormatInterpreter::is_empty() const { return info_at(first_ + Entry(first_).size).base == FOR_FMT_END; }

// Only the statement's first expression is put off unless it belongs to a data descriptor.
inline bool FormatInterpreter::must_wait(const Entry& entry, Ahead ahead) {
  // Marked as seen before `ahead` is tested, so even an expression that need not wait uses up the
  // delay. One that was put off and belongs to no data descriptor goes ahead on the next visit.
  const bool is_first = !std::exchange(seen_expression_, true);
  return ahead == Ahead::end_of_call && (is_first || entry.is_data());
}

inline Error FormatInterpreter::evaluate(Entry& entry, Ahead ahead) const {
  const char* operands = entry.place + sizeof(for_fmt_entry);
  for (int operand = 0; operand < operand_count; ++operand, operands += sizeof(for_fmt_operand)) {
    if (!(entry.variable >> operand & 1)) continue;
    std::int32_t given = value_of(load_as<for_fmt_operand>(operands), arguments_);
    // Only the low 16 bits of d and e count: 65541 is taken as 5.
    if (operand >= d_operand) given = static_cast<std::int16_t>(given);
    const auto [low, high] = range_of(operand, entry.info.base);
    const std::int32_t value = std::clamp(given, low, high);
    // A width of -3 is an error, except at the end of the statement, where it becomes 0.
    if (value != given && ahead != Ahead::end_of_statement) return Error::variable_format;
    switch (operand) {
      case repeat_operand: entry.repeat = value; break;
      case w_operand: entry.w = value; break;
      case d_operand: entry.d = value; break;
      default: entry.e = static_cast<std::uint8_t>(value);
    }
  }
  return Error::none;
}

inline void FormatInterpreter::note(Yield yield) {
  if (depth_ != 0) groups_[depth_ - 1].yield = std::max(groups_[depth_ - 1].yield, yield);
}

inline Error FormatInterpreter::enter_group(const Entry& entry) {
  if (depth_ == FOR_FMT_MAX_DEPTH) return Error::format_syntax;
  if (depth_ == 0) {
    reversion_ = entry.place;
    seen_data_ = false;
  }
  // next_ is already past the group's entry, so it is the body. The minimum of 1 also keeps
  // end_pass() from counting down from 0.
  groups_[depth_++] = {next_, std::max(entry.repeat, 1u), Yield::nothing};
  return Error::none;
}

// One pass does for a group that only sets modes, and for an unlimited one that no item could ever stop.
inline Error FormatInterpreter::end_pass() {
  if (depth_ == 0) return Error::format_syntax;
  Group& group = groups_[depth_ - 1];
  // With 3(1X) the passes go 3, 2, 1, 0 and the body runs three times, while 3(SP) yields nothing
  // and runs once. An unlimited group does not count down and goes on only if it has handed out an
  // item.
  const bool again = group.passes == FOR_FMT_UNLIMITED ? group.yield == Yield::items
                                                       : group.yield != Yield::nothing && --group.passes != 0;
  if (again) {
    next_ = group.body;
  } else {
    --depth_;
    // Done after the pop, so that the yield reaches the enclosing group: in *(3(I5)) the outer one
    // learns of the item.
    note(group.yield);
  }
  return Error::none;
}

inline Error FormatInterpreter::hand_out(const Entry& entry) {
  if (entry.info.base == FOR_FMT_GWDE && entry.w == 0 && entry.e != 0) return Error::format_syntax;
  edit_ = {.descriptor = entry.info.descriptor,
           .has_width = entry.info.fields != Fields::repeat,
           .has_exponent = entry.info.fields == Fields::repeat_w_d_e,
           .exponent_digits = entry.e,
           .digits = entry.info.implies_one_digit ? 1 : entry.d,
           .width = std::max(entry.w, 0)};
  // The repeat of X is a distance, so such an edit is handed out once.
  repeat_ = entry.is_data() || entry.info.base == FOR_FMT_SLASH ? std::max(entry.repeat, 1u) : 1;
  seen_data_ |= entry.is_data();
  note(takes_item(edit_.descriptor) ? Yield::items : Yield::edits);
  switch (entry.info.base) {
    case FOR_FMT_X: edit_.width = entry.repeat; break;
    // Column 1 is offset 0, and T0 is taken as T1.
    case FOR_FMT_T: edit_.width = std::max(entry.w, 1) - 1; break;
    case FOR_FMT_LITERAL: edit_.text = entry.place + sizeof(for_fmt_literal); break;
    case FOR_FMT_END:
      // The next fetch resumes at the last outermost group, or at BEGIN if there was none.
      // seen_data_ stays as it is, for can_revert() to read in between.
      next_ = reversion_;
      depth_ = 0;
      break;
    default: break;
  }
  return Error::none;
}

inline Error FormatInterpreter::carry_out(const Entry& entry, EditContext& context) {
  switch (entry.info.base) {
    // Reached again when a format without groups reverts, so the flag is cleared here as
    // enter_group() does for the others.
    case FOR_FMT_BEGIN: seen_data_ = false; return Error::none;
    case FOR_FMT_GROUP: return enter_group(entry);
    case FOR_FMT_GROUP_END: return end_pass();
    case FOR_FMT_P: context.scale = entry.w; return Error::none;
    default:
      if (*entry.place == reserved_opcode) report_inconsistency(source_name, 1377);
      return set_mode(entry.info.base, context.modes) ? Error::none : Error::format_syntax;
  }
}

Error FormatInterpreter::for__next_edit(Ahead ahead, EditContext& context) {
  for (;;) {
    // A fresh copy on each visit: evaluated fields go into it and not into the format, so a
    // variable expression in a group is computed anew on each pass.
    Entry entry(next_);
    if (entry.variable) [[unlikely]] {
      if (must_wait(entry, ahead)) {
        // Neither next_ nor repeat_ changes, so the next fetch comes back to this entry.
        edit_ = {.descriptor = Descriptor::suspended};
        return Error::none;
      }
      if (Error e = evaluate(entry, ahead); failed(e)) return e;
    }
    // Must come before either call below: enter_group() takes next_ as the body, while end_pass()
    // and END may set it elsewhere.
    next_ += entry.size;
    if (entry.info.descriptor != not_handed_out) return hand_out(entry);
    if (Error e = carry_out(entry, context); failed(e)) return e;
  }
}

}  // namespace qarnel
