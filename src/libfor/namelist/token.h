// One token of namelist input. Its texts are valid until the next one is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "libfor/core/memory.h"
#include "libfor/namelist/states.h"
#include "libfor/read/constant.h"

namespace qarnel {

// A subscript or a substring range. A bound that is left out is that of the object.
struct Triplet {
  std::optional<std::int64_t> start;
  std::optional<std::int64_t> end;
  std::int64_t step = 1;  // never 0
  bool has_colon = false;
};

struct for_nml_token {
  TokenClass kind = TokenClass::end_of_record;
  std::string_view text;  // of a name, or the sign before a component

  // Of a value. A null value has no constant, and only a complex one has two.
  std::optional<Constant> value;
  std::optional<Constant> imaginary;
  std::uint64_t repeat = 0;  // 0 is none

  Vector<Triplet, FOR_MAX_ITEM_RANK> triplets;
};

}  // namespace qarnel
