// What the parts of data editing agree on: how a descriptor looks at a value.
#pragma once

#include "libfor/format/edit.h"
#include "libfor/unit/item.h"

namespace qarnel {

constexpr bool edits_bits(Descriptor descriptor) {
  return descriptor == Descriptor::b || descriptor == Descriptor::o || descriptor == Descriptor::z;
}

constexpr bool edits_reals(Descriptor descriptor) { return descriptor >= Descriptor::f; }

// The type under which a value is edited. Reinterpreting it never changes its size.
inline int edited_type(Descriptor descriptor, int type_code, const EditContext& context) {
  if (!context.reinterpret_types || is_complex(type_code)) [[likely]] {
    return type_code;
  }
  const int size = item_types[type_code].size;
  if (size != 4 && size != 8) return type_code;
  if (descriptor == Descriptor::i || descriptor == Descriptor::l) {
    if (is_real_or_complex(type_code)) return size == 4 ? FOR_TYPE_INTEGER4 : FOR_TYPE_INTEGER8;
  } else if (edits_reals(descriptor) && descriptor != Descriptor::g && type_code != FOR_TYPE_LOGICAL) {
    if (is_integer_or_logical(type_code)) return size == 4 ? FOR_TYPE_REAL4 : FOR_TYPE_REAL8;
  }
  return type_code;
}

// G is I, L or A for the types that those edit.
constexpr Descriptor specific_descriptor(Descriptor descriptor, int type_code) {
  if (descriptor != Descriptor::g) return descriptor;
  if (is_integer(type_code)) return Descriptor::i;
  if (is_logical(type_code)) return Descriptor::l;
  return is_character(type_code) ? Descriptor::a : Descriptor::g;
}

}  // namespace qarnel
