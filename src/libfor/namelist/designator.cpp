/*
 * Resolves a designator into a stack of targets, one for each named part, and then walks the
 * intrinsic elements that it covers. name_object() has to come first, since it empties the stack
 * and the later pieces refine the target on top. After start_walk(), find_element() pushes
 * components until the top is of an intrinsic type, and for__nml_next_index() leaves that element
 * and searches again. named_ divides the parts from the input from those that the walk has pushed
 * and may pop.
 */
#include "libfor/namelist/designator.h"

#include <algorithm>

namespace qarnel {

Error Designator::name_object(std::string_view name) {
  targets_.clear();
  component_sign_ = 0;
  runs_on_ = true;
  exhausted_ = false;
  return name_part(members_, name);
}

Error Designator::name_component(std::string_view name) {
  runs_on_ = false;
  return name_part(targets_.back().member.components, name);
}

Error Designator::name_part(const MemberList& list, std::string_view name) {
  Member member;
  if (Error e = list.find(name, keep_case_, member); failed(e)) return e;
  if (Error e = push(member); failed(e)) return e;
  named_ = targets_.size();
  // Set before the walk starts, because the parser asks for the type while it is still reading the
  // designator.
  element_ = member.first;
  is_array_ = !member.bounds.empty();
  // One empty part empties the whole designator, and a later part that has elements cannot undo
  // that.
  exhausted_ |= member.is_empty();
  return Error::none;
}

Error Designator::push(const Member& member) {
  if (Error e = targets_.resize(targets_.size() + 1); failed(e)) return e;
  for_nml_target& target = targets_.back();
  target.member = member;
  target.elements.start(member.bounds);
  target.components_left = member.components;
  target.subscripted = false;
  return Error::none;
}

Error Designator::take_subscripts(std::span<const Triplet> triplets) {
  for_nml_target& target = targets_.back();
  // A derived-type scalar has no bounds, so subscripts on it fail here.
  if (triplets.size() != target.member.bounds.size()) return Error::namelist_bad_reference;
  for (int d = 0; d < std::ssize(triplets); ++d) {
    const auto [lower, upper, stride] = target.member.bounds[d];
    const std::int64_t start = triplets[d].start.value_or(lower);
    const std::int64_t end = triplets[d].end.value_or(upper);
    const std::int64_t step = triplets[d].step;
    // Only a section of a plain array is cut to its bound.
    if (start < lower || start > upper || end < lower || (end > upper && is_derived()) ||
        (step > 0 ? end < start : end > start))
      return Error::namelist_bad_reference;
    // With bounds 1:5, the section 2:9 of a plain array narrows to 2 through 5. Anywhere in a
    // derived-type object it was refused above, since is_derived() asks about the first target.
    target.elements.narrow(d, start, std::min(end, upper), step);
    // Values run on after A(2) but not after A(2:2).
    if (triplets[d].has_colon) runs_on_ = false;
  }
  target.subscripted = true;
  return Error::none;
}

Error Designator::take_substring(const Triplet& range) {
  Member& member = targets_.back().member;
  if (member.is_derived()) return Error::namelist_syntax;
  const auto length = static_cast<std::int64_t>(member.first.size);
  const std::int64_t start = range.start.value_or(1);
  const std::int64_t end = range.end.value_or(length);
  if (!is_character(member.first.type_code) || start > end || end > length)
    return Error::namelist_bad_reference;
  member.first.address += start - 1;
  member.first.size = end - start + 1;
  return Error::none;
}

// One designator uses either "%" or ".".
Error Designator::take_component_sign(char sign) {
  if (component_sign_ == 0) component_sign_ = sign;
  return targets_.back().member.is_derived() && sign == component_sign_ ? Error::none
                                                                        : Error::namelist_syntax;
}

// In neighbouring parts. That is let pass where both are spelled out.
bool Designator::has_two_sections() const {
  // A%B with both parts whole arrays clashes, whereas A(1:2)%B(1:3) does not.
  const auto clash = [](const for_nml_target& outer, const for_nml_target& inner) {
    return !outer.elements.is_single() && !inner.elements.is_single() &&
           !(outer.subscripted && inner.subscripted);
  };
  return std::ranges::adjacent_find(targets_, clash) != targets_.end();
}

Error Designator::start_walk() {
  if (has_two_sections()) return Error::namelist_bad_reference;
  // Comes after the check for two sections, which is thus made on the elements as they were
  // written.
  if (runs_on_) targets_.back().elements.run_on();
  return find_element();
}

Error Designator::for__nml_next_index() {
  if (exhausted_) return Error::none;
  leave_element();
  return find_element();
}

// Of the innermost target. The named ones together are one odometer.
void Designator::leave_element() {
  for_nml_target& innermost = targets_.back();
  // find_element() uses this list up, so the next element needs a fresh one.
  innermost.components_left = innermost.member.components;
  if (innermost.elements.for__next_index()) return;
  // A component that the walk entered is finished. Its parent is on top again and goes on with the
  // components it has left.
  if (targets_.size() > named_) return targets_.truncate(targets_.size() - 1);
  // The innermost part was tried above, so this starts with the one outside it. The walk is over
  // only when no part can move.
  for (std::size_t part = named_ - 1; part-- > 0;) {
    if (targets_[part].elements.for__next_index()) return;
  }
  exhausted_ = true;
}

// Goes down and on until the innermost target is of an intrinsic type.
Error Designator::find_element() {
  while (!exhausted_ && targets_.back().member.is_derived()) {
    MemberList& components = targets_.back().components_left;
    if (components.ended()) {
      // This may pop a target, step to another element or end the walk, so the loop tests
      // everything anew.
      leave_element();
      continue;
    }
    Member component;
    if (Error e = components.next(component); failed(e)) return e;
    // Values cannot pass over it to the components after it.
    if (component.is_empty()) return Error::namelist_too_many_values;
    if (Error e = push(component); failed(e)) return e;
  }
  if (exhausted_) return Error::none;

  const Member& member = targets_.back().member;
  is_array_ = !member.bounds.empty();
  element_ = member.first;
  // The address of a component is that in the first element of its parent, so the offsets of all
  // levels add up: the third of some 40-byte structures and the second of its 4-byte items give 80
  // + 4.
  for (const for_nml_target& target : targets_) element_.address += target.elements.offset();
  return Error::none;
}

}  // namespace qarnel
