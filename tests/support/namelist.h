// Namelist groups for tests and fuzz targets, and one group that has every kind of member.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <string_view>

#include "support/items.h"

namespace qarnel::testing {

// The bounds of a C array.
template <class T, std::size_t N>
Items& add_array(Items& items, std::string_view name, T (&array)[N], int type = type_code_of<T>()) {
  return items.text(name).section(array, {{1, N, sizeof(T)}}, type);
}

template <std::size_t N>
std::string_view chars(const char (&text)[N]) {
  // The length is that of the whole array, so a char[4] without a terminating null gives 4
  // characters. A string literal would count its null too.
  return {text, N};
}

template <class T>
const char* bytes(const T& object) {
  return reinterpret_cast<const char*>(&object);
}

// `count` is that of the items between the brackets.
inline Items& open_components(Items& items, int count) {
  // The group's own count takes in both brackets: a Pair has 4 items between them and is opened
  // with 6.
  return items.raw(FOR_TYPE_GROUP, 0, {0, count + 2});
}
inline Items& close_components(Items& items) { return items.raw(FOR_TYPE_GROUP_END, 0); }

struct Pair {
  std::int32_t i = 0;
  float r[2] = {};
  bool operator==(const Pair&) const = default;
};

struct Tree {
  Pair leaves[2];
  char tag[4] = {'.', '.', '.', '.'};
  bool operator==(const Tree&) const = default;
};

// The opening bracket, "i" and its variable, "r" and its section, and the closing bracket. A
// member added to Pair changes this number, and with it the counts of both groups.
constexpr int pair_items = 6;

inline void add_components(Items& items, Pair& pair) {
  open_components(items, pair_items - 2).text("i").variable(pair.i);
  close_components(add_array(items, "r", pair.r));
}

inline void add_components(Items& items, Tree& tree) {
  open_components(items, 4 + pair_items).text("leaves");
  // The bounds are 0 and 1 here, not 1 and 2. Only the first leaf is described member by member;
  // the section's stride of sizeof(Pair) leads to the second.
  add_components(items.text_section(bytes(tree.leaves), sizeof(Pair), {{0, 1, sizeof(Pair)}}),
                 tree.leaves[0]);
  close_components(items.text("tag").text(chars(tree.tag)));
}

// Each member is a heap block of its own, so that a sanitizer sees any store beyond it.
class Everything {
 public:
  template <class T>
  class Boxed {
   public:
    // Constness stops at the box: a const Everything still hands out members that can be written,
    // which describe() relies on.
    T& operator*() const { return box_->value; }
    T* operator->() const { return &box_->value; }

   private:
    struct Box {
      T value{};
    };
    std::unique_ptr<Box> box_ = std::make_unique<Box>();
  };

  // Appends the group NML.
  Items& describe(Items& items) const {
    items.text("nml").text("x").variable(*x).text("byte").variable(*byte).text("total").variable(*total);
    items.text("y").variable(*y).text("quad").variable((*quad)[0], FOR_TYPE_REAL16);
    items.text("half").variable(*half).text("bit").variable(*bit, FOR_TYPE_LOGICAL1);
    items.text("vax").variable(*vax, FOR_TYPE_REAL_VAX_D);
    items.text("wide").variable((*wide)[0], FOR_TYPE_COMPLEX16);
    add_array(items, "w", *w, FOR_TYPE_COMPLEX8_ALT).text("flat").array(*flat);
    // The address is one past the block's single char. With length 0 it is valid to hold, but a
    // store of even one byte would be outside.
    items.text("blank").text({*blank + 1, 0});
    add_array(items, "a", *a);
    add_array(items, "f", *f);
    add_array(items, "z", *z);
    add_array(items, "l", *l, FOR_TYPE_LOGICAL4);
    // The first dimension has 2 elements 4 bytes apart, with bounds -1 and 0; the second has 3
    // rows 8 bytes apart, which makes 24 bytes in all.
    items.text("m").section(&(*m)[0][0], {{-1, 0, 4}, {1, 3, 8}});
    // Element 1 is the last of the block, and the stride of -4 leads down to element 3 at its
    // beginning.
    items.text("back").section(&(*back)[2], {{1, 3, -4}});
    items.text("same").section(&*same, {{1, 3, 0}});
    items.text("none").section(&*x, {{1, 0, 4}});
    items.text("c").text(chars(*c));
    items.text("s").text_section(&(*s)[0][0], 3, {{1, 3, 3}});
    add_components(items.text("obj").text({bytes(*obj), sizeof(Pair)}), *obj);
    add_components(items.text("trees").text_section(bytes(*trees), sizeof(Tree), {{1, 2, sizeof(Tree)}}),
                   (*trees)[0]);
    return items.text("last").variable(*last);
  }

  Boxed<std::int32_t> x, last, same;  // `same` holds all three elements of an array
  Boxed<std::int8_t> byte, bit;
  Boxed<std::int16_t> half;
  Boxed<std::int64_t> total;
  Boxed<float> y;
  Boxed<std::uint64_t> vax;
  Boxed<std::uint64_t[2]> quad;
  Boxed<std::uint64_t[4]> wide;
  Boxed<std::complex<double>[2]> w;
  Boxed<std::int32_t[3]> flat;
  Boxed<char[1]> blank;  // a member of no length just past it
  Boxed<std::int32_t[5]> a;
  Boxed<double[3]> f;
  Boxed<std::complex<float>[2]> z;
  Boxed<std::int32_t[3]> l, back;
  Boxed<std::int32_t[3][2]> m;
  Boxed<char[4]> c;
  Boxed<char[3][3]> s;
  Boxed<Pair> obj;
  Boxed<Tree[2]> trees;
};

}  // namespace qarnel::testing
