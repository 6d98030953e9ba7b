#include "qarnel/finalize.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qarnel {
namespace {

// In array element order; `rank` counts the dimensions that have yet to be subscripted.
template <class Visit>
void for_each_element(const for_array_descriptor& array, std::int64_t rank, std::byte* first, Visit visit) {
  if (rank <= 0) return visit(first);
  const for_array_dimension& outermost = array.dimensions[rank - 1];
  for (std::int64_t i = 0; i < outermost.extent; ++i)
    for_each_element(array, rank - 1, first + i * outermost.stride, visit);
}

void* stored_address(const std::byte* field) {
  void* address;
  std::memcpy(&address, field, sizeof address);
  return address;
}

void finalize_component(const for_final_component& component, std::byte* element) {
  std::byte* field = element + component.offset;
  switch (component.kind) {
    case FOR_COMPONENT_RECORD:
      return for_finalize(reinterpret_cast<for_array_descriptor*>(field), stored_address(field));
    case FOR_COMPONENT_INLINE: return for_finalize(component.type, field);
    case FOR_COMPONENT_POINTER:
      return for_finalize(component.type,
                          component.type->flags & FOR_FINAL_OBJECT_DESCRIBED ? field : stored_address(field));
  }
}

void finalize_components(const for_final_list* list, std::int32_t count, const for_array_descriptor& array,
                         std::byte* object) {
  const auto* components = reinterpret_cast<const for_final_component*>(list + 1);
  for_each_element(array, array.rank, object, [&](std::byte* element) {
    for (std::int32_t i = 0; i < count; ++i) finalize_component(components[i], element);
  });
}

void call_procedure(void (*procedure)(void*), std::int64_t flags, for_array_descriptor& array,
                    std::byte* object) {
  if (array.rank > 0 && (flags & FOR_FINAL_ELEMENTAL))
    return for_each_element(array, array.rank, object, procedure);
  if (!(flags & FOR_FINAL_TAKES_DESCRIPTOR)) return procedure(object);
  void* const base = std::exchange(array.base, object);
  procedure(&array);
  array.base = base;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

void for_finalize(for_array_descriptor* record, void* object) {
  const bool described = record->flags & FOR_FINAL_OBJECT_DESCRIBED;
  for_array_descriptor& array = described ? *static_cast<for_array_descriptor*>(object) : *record;
  auto* first = static_cast<std::byte*>(described ? array.base : object);
  if (!(array.flags & FOR_ARRAY_DEFINED) || (array.rank == 0 && !first)) return;

  const auto& actions = *reinterpret_cast<const for_final_actions*>(record->dimensions + array.rank);
  if (actions.procedure) call_procedure(actions.procedure, record->flags, array, first);
  if (actions.components) finalize_components(actions.components, actions.components->count, array, first);
  if (actions.parent) finalize_components(actions.parent, 1, array, first);
}
