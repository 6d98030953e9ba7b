/*
 * Reads the item stream that describes a namelist group, and steps through the elements of array
 * members. take_group takes the name and leaves a MemberList at the first member, from which each
 * call of next takes a name, a data item and any bracketed components. A MemberList is a position
 * held by value, so a copy can be walked without moving the original. ElementWalk works apart from
 * the stream: start comes first, then narrow if needed, and then the steps.
 */
#include "libfor/namelist/group.h"

#include <algorithm>

#include "libfor/unit/keywords.h"

namespace qarnel {
namespace {

Error take_data(ItemStream& items, for_item_desc& item) {
  if (Error e = for__next_item(items, item); failed(e)) return e;
  return kind_of(item.type_code) == TypeKind::marker ? Error::invalid_argument : Error::none;
}

Error take_name(ItemStream& items, std::string_view& name) {
  for_item_desc item;
  if (Error e = take_data(items, item); failed(e)) return e;
  name = item.text();
  return Error::none;
}

// Subtracting as unsigned keeps the result right where a signed difference would overflow, and
// distance(step, 0) is the magnitude of any step.
constexpr std::uint64_t distance(std::int64_t a, std::int64_t b) {
  return static_cast<std::uint64_t>(std::max(a, b)) - static_cast<std::uint64_t>(std::min(a, b));
}

}  // namespace

Error MemberList::next(Member& member) {
  if (Error e = take_name(items_, member.name); failed(e)) return e;
  for_item_desc item;
  if (Error e = take_data(items_, item); failed(e)) return e;

  const std::size_t size = item.element_size * item_types[item.type_code].parts;
  member.first = {item.address, size, item.type_code};
  // An array of zero-length elements counts as empty, which also avoids dividing by zero. A scalar
  // has count 1 even at size zero.
  member.count = !item.is_array() ? 1 : size == 0 ? 0 : item.byte_length / size;
  member.bounds = {item.dimensions, static_cast<std::size_t>(item.rank)};
  member.components = {};
  if (items_.next_type_code() != FOR_TYPE_GROUP) return Error::none;

  if (Error e = for__next_item(items_, item); failed(e)) return e;
  // The copy is taken just after the opening bracket, so it starts at the first component, while
  // this list goes on behind the closing one.
  member.components = *this;
  return skip_components();
}

// The brackets say where a list ends, so its count is not needed.
Error MemberList::skip_components() {
  for_item_desc item;
  for (int depth = 1; depth > 0;) {
    if (Error e = for__next_item(items_, item); failed(e)) return e;
    // The stream has ended with a bracket still open.
    if (is_end_code(item.type_code)) return Error::invalid_argument;
    depth += (item.type_code == FOR_TYPE_GROUP) - (item.type_code == FOR_TYPE_GROUP_END);
  }
  return Error::none;
}

Error MemberList::find(std::string_view name, bool keep_case, Member& member) const {
  // Searching a copy leaves this list where it was. If nothing matches, `member` holds the last
  // one read.
  for (MemberList rest = *this; !rest.ended();) {
    if (Error e = rest.next(member); failed(e)) return e;
    if (same_name(member.name, name, keep_case)) return Error::none;
  }
  return Error::namelist_bad_reference;
}

Error take_group(ItemStream items, for_nml_group& group) {
  if (Error e = take_name(items, group.name); failed(e)) return e;
  group.members = MemberList(items);
  return Error::none;
}

bool same_name(std::string_view a, std::string_view b, bool keep_case) {
  return keep_case ? a == b : equal_ignoring_case(a, b);
}

void ElementWalk::start(std::span<const for_item_dimension> bounds) {
  bounds_ = bounds;
  offset_ = 0;
  for (int d = 0; d < rank(); ++d) axes_[d] = {bounds[d].lower, 1, bounds[d].stride, extent(bounds[d]), 0};
}

void ElementWalk::narrow(int dimension, std::int64_t start, std::int64_t end, std::int64_t step) {
  const for_item_dimension& bounds = bounds_[dimension];
  // The triplet 2:9:3 gives 7 / 3 + 1 = 3 elements, at 2, 5 and 8. The step must not be zero and
  // must lead from start towards end, as the signs are dropped here.
  const std::size_t count = distance(start, end) / distance(step, 0) + 1;
  // A step that is never taken may be too long to be counted in bytes.
  axes_[dimension] = {start, step, count > 1 ? step * bounds.stride : 0, count, 0};
  offset_ += (start - bounds.lower) * bounds.stride;
}

void ElementWalk::run_on() {
  for (int d = 0; d < rank(); ++d) {
    const for_item_dimension& bounds = bounds_[d];
    // The old start becomes an index from the lower bound: 4 in 1:10 gives index 3. `offset_`
    // already points there and stays.
    axes_[d] = {bounds.lower, 1, bounds.stride, extent(bounds), distance(axes_[d].start, bounds.lower)};
  }
}

std::int64_t ElementWalk::subscript(int dimension) const {
  const Axis& axis = axes_[dimension];
  return axis.start + static_cast<std::int64_t>(axis.index) * axis.step;
}

bool ElementWalk::is_single() const {
  return std::all_of(axes_, axes_ + rank(), [](const Axis& axis) { return axis.count <= 1; });
}

}  // namespace qarnel
