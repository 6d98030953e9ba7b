// The walk over a namelist group, as qarnel/namelist.h lays it out, and over the elements of its members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "libfor/unit/item.h"

namespace qarnel {

struct Member;

// The members of a group, or the components of a derived type, from some point on.
class MemberList {
 public:
  MemberList() = default;
  explicit MemberList(ItemStream items) : items_(items) {}

  bool exists() const { return items_.codes != nullptr; }
  bool ended() const {
    return is_end_code(items_.next_type_code()) || items_.next_type_code() == FOR_TYPE_GROUP_END;
  }

  // Steps over the member's components too.
  Error next(Member& member);

  // The first of that name, or error 19.
  Error find(std::string_view name, bool keep_case, Member& member) const;

 private:
  Error skip_components();

  ItemStream items_{nullptr, nullptr};
};

struct Member {
  bool is_derived() const { return components.exists(); }
  bool is_empty() const { return count == 0; }

  std::string_view name;
  Value first{};  // a whole element, even of a complex type
  std::size_t count = 0;
  std::span<const for_item_dimension> bounds;
  MemberList components;
};

struct for_nml_group {
  std::string_view name;
  MemberList members;
};

Error take_group(ItemStream items, for_nml_group& group);

bool same_name(std::string_view a, std::string_view b, bool keep_case);

// An odometer over elements of a member, first dimension fastest.
class ElementWalk {
 public:
  // All elements within the bounds, of which there must be some. No bounds make a scalar.
  void start(std::span<const for_item_dimension> bounds);

  // Keeps one dimension to a triplet that lies within its bounds. Only before the first step.
  void narrow(int dimension, std::int64_t start, std::int64_t end, std::int64_t step);

  // Lets a walk that was narrowed to one element go on from there to the end of the array.
  void run_on();

  // False after the last element, when the walk is back at its first.
  bool for__next_index() {
    for (Axis& axis : std::span(axes_, bounds_.size())) {
      if (++axis.index < axis.count) {
        offset_ += axis.byte_step;
        return true;
      }
      offset_ -= axis.byte_step * static_cast<std::int64_t>(axis.count - 1);
      axis.index = 0;
    }
    return false;
  }

  // In bytes, from the element at the lower bounds.
  std::int64_t offset() const { return offset_; }
  int rank() const { return static_cast<int>(bounds_.size()); }
  std::int64_t subscript(int dimension) const;
  bool is_single() const;

 private:
  struct Axis {
    std::int64_t start;
    std::int64_t step;
    std::int64_t byte_step;
    std::size_t count;
    std::size_t index;
  };

  std::span<const for_item_dimension> bounds_;
  std::int64_t offset_;
  Axis axes_[FOR_MAX_ITEM_RANK];
};

}  // namespace qarnel
