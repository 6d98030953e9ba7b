// The specifier lists of OPEN, CLOSE and INQUIRE.
#pragma once

#include <span>

#include "libfor/unit/item.h"
#include "libfor/unit/keywords.h"

namespace qarnel {

// Hands each specifier but IOMSG= to take(specifier, item), until that returns an error, and after it only
// `kept` (0: none). So IOMSG= and `kept` are found even if they stand after the faulty one.
template <class Take>
Error read_specifiers(ItemStream list, std::span<char>& iomsg, Take take, int kept = 0) {
  Error first = Error::none;
  for (;;) {
    for_item_desc item;
    int specifier;
    if (Error e = for__next_spec_item(list, item, specifier); failed(e)) return failed(first) ? first : e;
    if (item.type_code == FOR_TYPE_END) return first;
    if (specifier == FOR_SPEC_IOMSG) {
      iomsg = {item.address, item.byte_length};
    } else if (!failed(first) || specifier == kept) {
      if (Error e = take(specifier, item); !failed(first)) first = e;
    }
  }
}

// A keyword, or its value code as a number. False for a text that is no keyword. A number out of range stays
// so.
template <class Keyword>
bool take_keyword(int specifier, const for_item_desc& item, Keyword& value) {
  if (is_character(item.type_code)) {
    value = Keyword{for__keyword_value(specifier, item.text())};
    return value != Keyword{};
  }
  value = static_cast<Keyword>(std::min<std::uint64_t>(specifier_number(item), UINT8_MAX));
  return true;
}

}  // namespace qarnel
