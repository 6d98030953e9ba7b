// An I/O list that the fuzzer chooses, and a file for it to be read from.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "fuzz.h"
#include "support/internal_unit.h"

namespace qarnel::fuzz {

using testing::Items;

// Each item has a heap block of its exact size, so that a store beside it is caught.
class Variables {
 public:
  explicit Variables(Input& input) {
    for (int count = input.take<std::uint8_t>() % 7; count > 0; --count) {
      const auto choice = input.take<std::uint8_t>();
      const auto [type, size] = types[choice % std::size(types)];
      const std::size_t elements = (choice / std::size(types) + 1) % 4;
      list_.push_back({type, size, std::vector<char>(elements * size, static_cast<char>(choice))});
    }
  }

  // `first_call` takes the items, of which `leading` are the first. When `split`, each of ours has its own
  // call.
  template <class FirstCall, class ItemCall>
  int transfer(bool split, Items leading, for_io_state& state, FirstCall first_call,
               ItemCall item_call) const {
    if (!split) {
      for (const Variable& variable : list_) variable.add_to(leading);
      return first_call(leading);
    }
    int status = first_call(leading.more());
    for (const Variable& variable : list_) {
      Items items;
      variable.add_to(items);
      status += item_call(&state, items.more().codes(), items.args());
    }
    return status + item_call(&state, Items().codes(), nullptr);
  }

  std::string bytes() const {
    std::string all;
    for (const Variable& variable : list_) all.append(variable.storage.begin(), variable.storage.end());
    return all;
  }

 private:
  struct Variable {
    void add_to(Items& items) const {
      if (type == FOR_TYPE_CHARACTER) {
        const std::string_view text(storage.data(), storage.size());
        size == 1 ? items.text(text) : items.texts(text, size);
      } else {
        items.array(storage, type);
      }
    }

    int type;
    int size;
    std::vector<char> storage;
  };

  static constexpr std::pair<int, int> types[] = {
      {FOR_TYPE_INTEGER4, 4}, {FOR_TYPE_REAL8, 8},      {FOR_TYPE_CHARACTER, 1},  {FOR_TYPE_COMPLEX4, 8},
      {FOR_TYPE_LOGICAL4, 4}, {FOR_TYPE_CHARACTER, 9},  {FOR_TYPE_INTEGER1, 1},   {FOR_TYPE_UNSIGNED2, 2},
      {FOR_TYPE_INTEGER8, 8}, {FOR_TYPE_UNSIGNED8, 8},  {FOR_TYPE_LOGICAL1, 1},   {FOR_TYPE_REAL4, 4},
      {FOR_TYPE_REAL16, 16},  {FOR_TYPE_COMPLEX16, 32}, {FOR_TYPE_REAL_VAX_D, 8}, {FOR_TYPE_OPAQUE, 3},
  };

  std::vector<Variable> list_;
};

// How the statements of one input are set up.
struct Setting {
  explicit Setting(Input& input) {
    constexpr for_stmt_flags optional_flags[] = {FOR_FLAG_STANDARD_STYLE, FOR_FLAG_STRICT_LOGICAL,
                                                 FOR_FLAG_REINTERPRET_TYPES, FOR_FLAG_SECOND_LAYOUT};
    constexpr const char* option_lists[] = {"", "BLANK=ZERO", "DECIMAL=COMMA", "PAD=NO"};
    constexpr const char* connections[] = {"", "RECORDTYPE=FIXED RECL=12", "RECORDTYPE=STREAM", "RECL=20"};
    auto bits = input.take<std::uint8_t>();
    internal = bits & 1;
    for (const for_stmt_flags flag : optional_flags) flags |= (bits >>= 1) & 1 ? flag : 0;
    bits = input.take<std::uint8_t>();
    options = option_lists[bits % 4];
    connection = connections[bits / 4 % 4];
    element_length = bits / 16;
  }

  // A scalar when the element length is 0.
  Items internal_file(const std::vector<char>& storage) const {
    const std::string_view text(storage.data(), storage.size());
    return element_length == 0 ? Items().text(text) : Items().texts(text, element_length);
  }

  // Gives `statement` a unit on a file of this content, and checks that the unit is of use afterwards.
  template <class Statement>
  int on_file(std::string_view content, Statement statement) const {
    std::remove("data");
    std::ofstream("data", std::ios::binary) << content;
    testing::Unit unit(10, flags);
    require(unit.open(std::string("FILE=data FORM=FORMATTED BUFFERED=YES ") + connection) == 0, "opens");
    unit.with(options);
    const int status = statement(unit);
    require(unit.state.running == nullptr, "the statement has ended");
    require(unit.rewind() == 0 && unit.close() == 0, "the unit is usable");
    return status;
  }

  bool internal;
  for_stmt_flags flags = 0;
  const char* options;
  const char* connection;
  int element_length;
};

// The status of a READ of `text`, and what its items hold then. Without a format it is list-directed.
inline std::pair<int, std::string> read_from(std::string_view text, const std::string_view* format,
                                             const Setting& setting, Variables variables, bool split) {
  const auto statement = [&](auto& unit, const Items& leading, auto item_call) {
    const auto first_call = [&](const Items& items) {
      return format ? unit.read(*format, items) : unit.read_list(items);
    };
    return variables.transfer(split, leading, unit.state, first_call, item_call);
  };
  if (setting.internal) {
    const std::vector<char> file(text.begin(), text.end());
    testing::InternalUnit unit(setting.flags);
    unit.with(setting.options);
    const int status =
        statement(unit, setting.internal_file(file), format ? for_read_int_fmt_xmit : for_read_int_lis_xmit);
    return {status, variables.bytes()};
  }
  const int status = setting.on_file(text, [&](testing::Unit& unit) {
    return statement(unit, {}, format ? for_read_seq_fmt_xmit : for_read_seq_lis_xmit);
  });
  return {status, variables.bytes()};
}

}  // namespace qarnel::fuzz
