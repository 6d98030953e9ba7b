// The object that namelist input names, such as A(2:4)%B(1)(3:5), and the walk over the elements that its
// values go to: through its sections, and within a derived type from component to component.
#pragma once

#include <cstddef>
#include <span>

#include "libfor/core/memory.h"
#include "libfor/namelist/group.h"
#include "libfor/namelist/token.h"

namespace qarnel {

class Designator {
 public:
  Designator(MemberList members, bool keep_case) : members_(members), keep_case_(keep_case) {}

  // Its pieces, in the order of the input. Error 19 is for one that the object does not have.
  Error name_object(std::string_view name);
  Error take_subscripts(std::span<const Triplet> triplets);
  Error take_substring(const Triplet& range);
  Error take_component_sign(char sign);
  Error name_component(std::string_view name);

  // At "=". From here on element() is where the next value goes; once there is none, it keeps its type.
  Error start_walk();
  Error for__nml_next_index();

  const Value& element() const { return element_; }
  bool exhausted() const { return exhausted_; }
  // Of the part that was named last, or that element() belongs to.
  bool is_array() const { return is_array_; }
  // Whether parentheses after the part named last hold subscripts. A derived-type scalar refuses them.
  bool takes_subscripts() const {
    return is_array_ || (!targets_.empty() && targets_.back().member.is_derived());
  }
  // Whether the designator is one variable of an intrinsic type.
  bool is_plain_scalar() const { return !is_array_ && !is_derived(); }

 private:
  // A part of the designator, or beyond those a component that the walk has entered.
  struct for_nml_target {
    Member member;
    ElementWalk elements;
    MemberList components_left;  // of the element in hand
    bool subscripted;
  };

  bool is_derived() const { return targets_[0].member.is_derived(); }
  Error push(const Member& member);
  Error name_part(const MemberList& list, std::string_view name);
  bool has_two_sections() const;
  void leave_element();
  Error find_element();

  const MemberList members_;
  const bool keep_case_;

  Vector<for_nml_target, 3> targets_;
  std::size_t named_ = 0;  // how many of the targets
  char component_sign_ = 0;
  bool runs_on_ = false;  // A(2) = 1, 2, 3

  Value element_{};
  bool is_array_ = false;
  bool exhausted_ = false;
};

}  // namespace qarnel
