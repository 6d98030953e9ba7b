/*
 * Checks how a list of type codes and argument words is turned back into data. Items builds the
 * list, and an ItemStream reads it one descriptor at a time, while an ItemWalk on top of the
 * stream hands out runs of adjacent elements. Expected values are sizes, addresses or the integers
 * found there.
 */
#include "libfor/unit/item.h"

#include <gmock/gmock.h>

#include <numeric>

#include "support/items.h"

namespace qarnel {
namespace {

using ::testing::ElementsAre;
using testing::Items;

ItemStream stream_of(const Items& items) { return {items.codes(), items.args()}; }

// The INTEGER(4) values of a list, run by run.
std::vector<std::vector<int>> runs_of(const Items& items) {
  std::vector<std::vector<int>> runs;
  // A successful fill opens one run, which is then taken until its count is zero. A failure ends
  // the list just as its end does.
  for (ItemWalk walk(stream_of(items)); !failed(walk.fill()) && !walk.ended();) {
    runs.emplace_back();
    while (walk.run().count != 0) runs.back().push_back(static_cast<int>(load_integer(walk.take())));
  }
  return runs;
}

TEST(Items, EachClassTakesItsOwnWords) {
  double reals[12] = {};
  std::complex<double> pairs[2];
  const Items items = Items()
                          .value(pairs[0])
                          .text("0123456789")
                          .array(pairs)
                          .texts("aabbcc", 2)
                          .section(reals, {{1, 3, 8}, {0, 3, 24}})
                          .text_section("abcdefgh", 3, {{1, 2, 4}})
                          .raw(FOR_TYPE_CHARACTER, FOR_CLASS_STRING, {-3, 0})
                          .raw(FOR_TYPE_GROUP, 0, {0, 5})
                          .raw(FOR_TYPE_GROUP_END, 0)
                          .value(7);
  const std::pair<std::size_t, std::size_t> sizes[] = {{16, 8}, {10, 10}, {32, 8}, {6, 2}, {96, 8},
                                                       {6, 3},  {0, 0},   {0, 5},  {0, 0}, {4, 4}};
  ItemStream stream = stream_of(items);
  for_item_desc item;
  for (const auto& expected : sizes) {
    ASSERT_EQ(for__next_item(stream, item), Error::none);
    EXPECT_EQ(std::pair(item.byte_length, item.element_size), expected);
  }
  // Reading 7 here shows that the nine items before it took exactly their own words; one word too
  // many or too few would shift this one. The length -3 among them counts as 0.
  EXPECT_EQ(load_integer(item.first_value()), 7);
  EXPECT_EQ(stream.next_type_code(), FOR_TYPE_END);
}

TEST(Items, BadCodesAreRefused) {
  for (const Items& items : {Items().raw(64, 3), Items().raw(FOR_TYPE_VOID, 3), Items().raw(9, 0),
                             Items().raw(9, 11), Items().raw(9, FOR_CLASS_SECTION, {32, 0})}) {
    ItemWalk walk(stream_of(items));
    // Looking ahead does not check the code, so the refusal comes from fill.
    EXPECT_EQ(walk.items_remain(), Ahead::data);
    EXPECT_EQ(walk.fill(), Error::invalid_argument);
  }
}

TEST(Items, SpecifiersAreReadAtTheirOwnSize) {
  std::int8_t small = -2;
  std::uint16_t wide = 65535;
  const Items items = Items().variable(small).as(21).variable(wide).as(7).more();
  ItemStream stream = stream_of(items);
  for_item_desc item;
  int specifier = 0;
  for (const auto& expected : {std::pair<int, std::int64_t>(21, -2), {7, 65535}}) {
    ASSERT_EQ(for__next_spec_item(stream, item, specifier), Error::none);
    EXPECT_EQ(std::pair(specifier, load_integer(item.first_value())), expected);
  }
  // The list ends in more(), and a specifier list may not go on in another call.
  EXPECT_EQ(for__next_spec_item(stream, item, specifier), Error::invalid_argument);
}

TEST(ItemWalk, SectionsComeInElementOrderAndInLongestRuns) {
  using Ints = std::vector<int>;
  int a[24];
  std::iota(a, a + 24, 0);
  // A dimension is lower bound, upper bound and stride in bytes. The stride 400 does not matter,
  // as its dimension has one element, and two pairs 8 bytes apart touch, so the four integers form
  // one run.
  EXPECT_THAT(runs_of(Items().section(a, {{0, 1, 4}, {5, 5, 400}, {-1, 0, 8}})),
              ElementsAre(Ints{0, 1, 2, 3}));
  // The strides 16 and 48 leave gaps, so the pairs start at elements 0, 4, 12 and 16.
  EXPECT_THAT(runs_of(Items().section(a, {{1, 2, 4}, {1, 2, 16}, {1, 2, 48}})),
              ElementsAre(Ints{0, 1}, Ints{4, 5}, Ints{12, 13}, Ints{16, 17}));
  EXPECT_THAT(runs_of(Items().section(a + 4, {{1, 3, -8}}).value(9)),
              ElementsAre(Ints{4}, Ints{2}, Ints{0}, Ints{9}));
  // An empty section gives one empty run and does not end the walk.
  EXPECT_THAT(runs_of(Items().section(a, {{5, 1, 4}, {5, 1, 4}}).value(9)), ElementsAre(Ints{}, Ints{9}));
}

TEST(ItemWalk, LookAheadPassesEmptyArraysButNotEmptyStrings) {
  std::complex<float> z[3];
  const std::vector<int> none;
  const Items items = Items().section(z, {{1, 2, 16}}).array(none).more();
  ItemWalk walk(stream_of(items));
  for (int part = 0; part < 4; ++part) {
    EXPECT_EQ(walk.items_remain(), Ahead::data);
    ASSERT_EQ(walk.fill(), Error::none);
    EXPECT_EQ(walk.at_imaginary_part(), part % 2 == 1);
    // The two parts of a complex number come singly, and the stride of 16 skips z[1]: part 3 lies
    // at 16 + 4 = 20 bytes.
    EXPECT_EQ(walk.take().address, reinterpret_cast<char*>(z) + part / 2 * 16 + part % 2 * 4);
  }
  // next still reports the empty array as data, while items_remain passes it and finds the end of
  // the call.
  EXPECT_EQ(walk.next(), Ahead::data);
  EXPECT_EQ(walk.items_remain(), Ahead::end_of_call);
  EXPECT_EQ(ItemWalk(stream_of(Items().array(none))).items_remain(), Ahead::end_of_statement);
  EXPECT_EQ(ItemWalk(stream_of(Items().array(none).text(""))).items_remain(), Ahead::data);
}

}  // namespace
}  // namespace qarnel
