/*
 * Decodes the type codes and argument words that describe an I/O list, and cuts the data they lead
 * to into contiguous runs. for__next_item reads one code entry and takes the argument words that
 * its class calls for, so the words must be taken in order, even one whose value is not used.
 * ItemWalk builds on it: it turns each item into runs and steps through the outer dimensions of a
 * section between them. Look-ahead works on a copy of the stream.
 */
#include "libfor/unit/item.h"

#include <algorithm>
#include <bit>
#include <span>

#include "libfor/core/report.h"
#include "libfor/core/unaligned.h"

namespace qarnel {
namespace {

constexpr std::size_t word_size = sizeof(std::int64_t);

std::size_t take_length(ItemStream& stream) { return std::max<std::int64_t>(*stream.args++, 0); }

// The upper half of such a word is undefined.
std::size_t take_short_length(ItemStream& stream) {
  return std::max(static_cast<std::int32_t>(*stream.args++), 0);
}

char* take_address(ItemStream& stream) { return load_as<char*>(stream.args++); }

// No dimensions give 1, and a single empty one makes the product 0.
std::size_t element_count(std::span<const for_item_dimension> dimensions) {
  std::size_t count = 1;
  for (const for_item_dimension& dimension : dimensions) count *= extent(dimension);
  return count;
}

Error take_section(ItemStream& stream, TypeInfo type, for_item_desc& item) {
  const std::size_t rank = take_short_length(stream);
  if (rank > FOR_MAX_ITEM_RANK) return Error::invalid_argument;
  item.rank = static_cast<int>(rank);
  item.address = take_address(stream);
  item.element_size = std::max<std::size_t>(type.size, 1);
  // The length covers a whole element, so a COMPLEX4 element of 8 bytes has parts of 4. Its word
  // lies between the address and the dimensions.
  if (item.item_class == FOR_CLASS_SIZED_SECTION) item.element_size = take_short_length(stream) / type.parts;
  item.dimensions = reinterpret_cast<const for_item_dimension*>(stream.args);
  stream.args += rank * sizeof(for_item_dimension) / word_size;
  item.byte_length = item.element_size * type.parts * element_count({item.dimensions, rank});
  return Error::none;
}

Error take_data(ItemStream& stream, TypeInfo type, for_item_desc& item) {
  item.element_size = type.size;
  item.byte_length = std::size_t{type.size} * type.parts;
  switch (item.item_class) {
    case FOR_CLASS_VALUE:
      item.address = const_cast<char*>(reinterpret_cast<const char*>(stream.args));
      // A value fills whole words: 4 bytes take (4 + 7) / 8 = 1 word, and 32 bytes take 4.
      stream.args += (item.byte_length + word_size - 1) / word_size;
      return Error::none;
    case FOR_CLASS_ADDRESS:
    case FOR_CLASS_REFERENCE: item.address = take_address(stream); return Error::none;
    case FOR_CLASS_STRING:
    case FOR_CLASS_ARRAY:
      item.byte_length = take_length(stream);
      item.address = take_address(stream);
      // A string, or an array whose type has no size of its own, becomes a single element. An
      // INTEGER4 array of 40 bytes keeps size 4 and so has 10.
      if (item.item_class == FOR_CLASS_STRING || type.size == 0) {
        item.element_size = item.byte_length / type.parts;
      }
      return Error::none;
    case FOR_CLASS_SIZED_ARRAY:
      item.byte_length = take_length(stream);
      item.address = take_address(stream);
      // The word is taken for a complex type too, to keep the stream in step, but the part size
      // from the table stands.
      if (const std::size_t length = take_short_length(stream); type.parts == 1) item.element_size = length;
      return Error::none;
    case FOR_CLASS_SECTION:
    case FOR_CLASS_SIZED_SECTION: return take_section(stream, type, item);
    default:
      if (item.item_class == 0 || item.item_class > FOR_CLASS_REFERENCE) return Error::invalid_argument;
      report_inconsistency("for_desc_item", 678);
  }
}

}  // namespace

Value integer_at(void* address, std::size_t size) {
  // The size must be 1, 2, 4 or 8, since its trailing zero bits are the index: 4 has two, which
  // selects INTEGER4.
  constexpr std::uint8_t types[] = {FOR_TYPE_INTEGER1, FOR_TYPE_INTEGER2, FOR_TYPE_INTEGER4,
                                    FOR_TYPE_INTEGER8};
  return {static_cast<char*>(address), size, types[std::countr_zero(size)]};
}

std::int64_t load_integer(const Value& value) {
  const TypeInfo type = item_types[value.type_code];
  // Decides how a narrow value widens: the byte 0xFF gives 255 when unsigned and -1 otherwise.
  const bool is_unsigned = type.kind == TypeKind::unsigned_integer;
  const char* from = value.address;
  switch (type.size) {
    case 1: return is_unsigned ? load_as<std::uint8_t>(from) : std::int64_t{load_as<std::int8_t>(from)};
    case 2: return is_unsigned ? load_as<std::uint16_t>(from) : std::int64_t{load_as<std::int16_t>(from)};
    case 4: return is_unsigned ? load_as<std::uint32_t>(from) : std::int64_t{load_as<std::int32_t>(from)};
    case 8: return load_as<std::int64_t>(from);
    default: return 0;
  }
}

void store_integer(const Value& value, std::int64_t number) {
  switch (item_types[value.type_code].size) {
    case 1: return store(value.address, static_cast<std::int8_t>(number));
    case 2: return store(value.address, static_cast<std::int16_t>(number));
    case 4: return store(value.address, static_cast<std::int32_t>(number));
    case 8: return store(value.address, number);
    default: return;
  }
}

Error for__next_item(ItemStream& stream, for_item_desc& item) {
  const int type_code = stream.next_type_code();
  if (type_code >= FOR_TYPE_VOID) return Error::invalid_argument;
  item = {.type_code = static_cast<std::uint8_t>(type_code)};
  if (is_end_code(type_code)) return Error::none;

  const TypeInfo type = item_types[type_code];
  if (type.kind == TypeKind::invalid) report_inconsistency("for_desc_item", 590);
  item.item_class = stream.codes[offsetof(for_item_code, item_class)];
  if (type_code == FOR_TYPE_GROUP) {
    item.byte_length = *stream.args++;
    item.element_size = take_short_length(stream);
  } else if (type_code != FOR_TYPE_GROUP_END) {
    if (Error e = take_data(stream, type, item); failed(e)) return e;
  }
  // The codes move on only after success, while argument words may already have been taken, so a
  // stream that failed cannot be decoded again.
  stream.codes += sizeof(for_item_code);
  return Error::none;
}

Error for__next_spec_item(ItemStream& stream, for_item_desc& item, int& specifier) {
  if (Error e = for__next_item(stream, item); failed(e)) return e;
  if (item.type_code == FOR_TYPE_MORE) return Error::invalid_argument;
  if (item.type_code == FOR_TYPE_END) {
    specifier = FOR_TYPE_END;
    return Error::none;
  }
  specifier = *stream.codes;
  // for__next_item has stepped over the item part of the entry; this steps over the rest.
  stream.codes += sizeof(for_spec_entry) - sizeof(for_item_code);
  return Error::none;
}

Ahead ItemWalk::look_further() const {
  ItemWalk rest(stream_);
  rest.skip_empty_arrays();
  return rest.next();
}

void ItemWalk::skip_empty_arrays() {
  for (ItemStream rest = stream_; !is_end_code(rest.next_type_code()); stream_ = rest) {
    for_item_desc item;
    // Returning here leaves stream_ in front of this item, so that next_run decodes it again and
    // reports any fault itself.
    if (failed(for__next_item(rest, item)) || !item.is_array() || item.byte_length != 0) return;
  }
}

Error ItemWalk::next_run() {
  if (runs_left_ != 0) {
    step_section();
    return Error::none;
  }
  for_item_desc item;
  if (Error e = for__next_item(stream_, item); failed(e)) return e;
  run_ = {item.address, item.element_size, 0, item.type_code, item.is_array()};
  if (kind_of(item.type_code) == TypeKind::marker) return ended() ? Error::none : Error::invalid_argument;

  if (!item.is_array()) {
    run_.count = item_types[item.type_code].parts;
  } else if (item.is_section()) {
    enter_section(item);
  } else if (item.element_size != 0) {
    // Complex arrays count their parts: 24 bytes of COMPLEX4 give 24 / 4 = 6 values. Elements of
    // size 0 never get here, so the count stays 0.
    run_.count = item.byte_length / item.element_size;
  }
  return Error::none;
}

void ItemWalk::enter_section(const for_item_desc& item) {
  std::span dimensions(item.dimensions, item.rank);
  if (element_count(dimensions) == 0) return;

  // Leading dimensions join the run for as long as they leave no gap.
  run_.count = item_types[item.type_code].parts;
  for (; !dimensions.empty(); dimensions = dimensions.subspan(1)) {
    const for_item_dimension& first = dimensions.front();
    // INTEGER4 data with strides 4 and 40 and extents 10 and 3 joins into one run of 30. With
    // extents 4 and 3 it stops at 4 values, since 16 bytes are not 40, and 2 more runs are left.
    // With extent 1 the stride is not used to step, so it cannot make a gap.
    if (extent(first) != 1 && first.stride != static_cast<std::int64_t>(run_.bytes())) break;
    run_.count *= extent(first);
  }
  runs_left_ = element_count(dimensions) - 1;
  run_count_ = run_.count;
  run_start_ = run_.address;
  outer_ = dimensions.data();
  std::fill_n(index_, dimensions.size(), 0);
}

void ItemWalk::step_section() {
  int d = 0;
  // A dimension that reaches its extent goes back to its first element, and the next one advances.
  // next_run comes here only with runs left, so some dimension still has room and d stays in
  // range.
  for (; ++index_[d] == extent(outer_[d]); ++d) {
    run_start_ -= outer_[d].stride * static_cast<std::int64_t>(index_[d] - 1);
    index_[d] = 0;
  }
  run_start_ += outer_[d].stride;
  // take() moves run_.address, so the new run starts from run_start_ instead.
  run_.address = run_start_;
  run_.count = run_count_;
  --runs_left_;
}

}  // namespace qarnel
