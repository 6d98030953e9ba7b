// Decoding of the item streams of qarnel/items.h, and the walk over the data of an I/O list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libfor/core/error.h"
#include "qarnel/items.h"

namespace qarnel {

enum class TypeKind : std::uint8_t {
  invalid,
  signed_integer,
  unsigned_integer,
  logical,
  ieee_real,
  vax_real,
  character,
  opaque,
  marker,  // no data: the end codes and the brackets of a namelist component list
};

struct TypeInfo {
  TypeKind kind = TypeKind::invalid;
  std::uint8_t size = 0;   // of one part; 0 where each item brings its own length
  std::uint8_t parts = 1;  // 2 for a complex type, whose kind is that of its parts
};

inline constexpr auto item_types = [] {
  using enum TypeKind;
  std::array<TypeInfo, FOR_TYPE_COUNT> types;
  types.fill({});
  types[FOR_TYPE_END] = types[FOR_TYPE_MORE] = {marker};
  types[FOR_TYPE_GROUP] = types[FOR_TYPE_GROUP_END] = types[FOR_TYPE_VOID] = {marker};
  types[FOR_TYPE_INTEGER1] = {signed_integer, 1};
  types[FOR_TYPE_INTEGER2] = {signed_integer, 2};
  types[FOR_TYPE_INTEGER4] = {signed_integer, 4};
  types[FOR_TYPE_INTEGER8] = {signed_integer, 8};
  types[FOR_TYPE_UNSIGNED1] = {unsigned_integer, 1};
  types[FOR_TYPE_UNSIGNED2] = {unsigned_integer, 2};
  types[FOR_TYPE_UNSIGNED4] = {unsigned_integer, 4};
  types[FOR_TYPE_UNSIGNED8] = {unsigned_integer, 8};
  types[FOR_TYPE_LOGICAL1] = {logical, 1};
  types[FOR_TYPE_LOGICAL2] = {logical, 2};
  types[FOR_TYPE_LOGICAL4] = types[FOR_TYPE_LOGICAL] = {logical, 4};
  types[FOR_TYPE_LOGICAL8] = {logical, 8};
  types[FOR_TYPE_REAL4] = {ieee_real, 4};
  types[FOR_TYPE_REAL8] = {ieee_real, 8};
  types[FOR_TYPE_REAL16] = {ieee_real, 16};
  types[FOR_TYPE_COMPLEX4] = types[FOR_TYPE_COMPLEX4_ALT] = {ieee_real, 4, 2};
  types[FOR_TYPE_COMPLEX8] = types[FOR_TYPE_COMPLEX8_ALT] = {ieee_real, 8, 2};
  types[FOR_TYPE_COMPLEX16] = {ieee_real, 16, 2};
  types[FOR_TYPE_REAL_VAX_F] = {vax_real, 4};
  types[FOR_TYPE_REAL_VAX_D] = types[FOR_TYPE_REAL_VAX_G] = {vax_real, 8};
  types[FOR_TYPE_COMPLEX_VAX_F] = {vax_real, 4, 2};
  types[FOR_TYPE_COMPLEX_VAX_D] = types[FOR_TYPE_COMPLEX_VAX_G] = {vax_real, 8, 2};
  types[FOR_TYPE_CHARACTER] = {character};
  types[FOR_TYPE_OPAQUE] = {opaque};
  return types;
}();

// These take the type code of a decoded item, which is always within the table.
constexpr TypeKind kind_of(int type_code) { return item_types[type_code].kind; }
constexpr bool is_logical(int type_code) { return kind_of(type_code) == TypeKind::logical; }
constexpr bool is_character(int type_code) { return kind_of(type_code) == TypeKind::character; }
constexpr bool is_complex(int type_code) { return item_types[type_code].parts == 2; }
constexpr bool is_integer(int type_code) {
  return kind_of(type_code) == TypeKind::signed_integer || kind_of(type_code) == TypeKind::unsigned_integer;
}
constexpr bool is_integer_or_logical(int type_code) { return is_integer(type_code) || is_logical(type_code); }
constexpr bool is_real_or_complex(int type_code) {
  return kind_of(type_code) == TypeKind::ieee_real || kind_of(type_code) == TypeKind::vax_real;
}
constexpr bool is_end_code(int type_code) { return type_code == FOR_TYPE_END || type_code == FOR_TYPE_MORE; }

// What one edit descriptor or one list-directed value transfers: a scalar, an array element or one part
// of a complex number. It lies in the program's memory and need not be aligned.
struct Value {
  char* address;
  std::size_t size;
  std::uint8_t type_code;

  std::string_view text() const { return {address, size}; }
};

// A signed integer variable of 1, 2, 4 or 8 bytes.
Value integer_at(void* address, std::size_t size);

// An integer or logical value, read or written at the size of its type. A store keeps the low bytes.
std::int64_t load_integer(const Value& value);
void store_integer(const Value& value, std::int64_t number);

// A place in the two streams. A copy is a look-ahead.
struct ItemStream {
  ItemStream(const void* code_stream, const void* argument_stream)
      : codes(static_cast<const std::uint8_t*>(code_stream)),
        args(static_cast<const std::int64_t*>(argument_stream)) {}

  int next_type_code() const { return *codes; }

  const std::uint8_t* codes;
  const std::int64_t* args;
};

// One decoded item. Negative lengths and extents count as 0.
struct for_item_desc {
  char* address = nullptr;  // of the first element; for FOR_CLASS_VALUE, inside the argument stream
  std::size_t byte_length = 0;
  // Of one part for a complex type. The item count for FOR_TYPE_GROUP.
  std::size_t element_size = 0;
  // Sections only. The dimensions stay in the argument stream.
  const for_item_dimension* dimensions = nullptr;
  int rank = 0;
  std::uint8_t type_code = 0;
  std::uint8_t item_class = 0;

  bool is_array() const { return item_class >= FOR_CLASS_ARRAY && item_class <= FOR_CLASS_SIZED_SECTION; }
  bool is_section() const { return item_class == FOR_CLASS_SECTION || item_class == FOR_CLASS_SIZED_SECTION; }
  Value first_value() const { return {address, element_size, type_code}; }
  std::string_view text() const { return {address, byte_length}; }
};

constexpr std::size_t extent(const for_item_dimension& dimension) {
  if (dimension.upper < dimension.lower) return 0;
  return static_cast<std::size_t>(dimension.upper) - static_cast<std::size_t>(dimension.lower) + 1;
}

// Decodes the next item and steps over it. An end code is decoded too, but the stream stays on it.
// Error 48 is a type code, class or rank out of range.
Error for__next_item(ItemStream& stream, for_item_desc& item);

// The same for a specifier list. At its end both the type code and `specifier` are FOR_TYPE_END.
Error for__next_spec_item(ItemStream& stream, for_item_desc& item, int& specifier);

// Values of one type that lie side by side in memory. A complex number counts as two and is never split
// between runs. An empty array is a run of no values; a zero-length string is a value of size 0.
struct Run {
  char* address = nullptr;
  std::size_t size = 0;
  std::size_t count = 0;
  std::uint8_t type_code = 0;
  bool of_array = false;

  std::size_t bytes() const { return size * count; }
  Value first_value() const { return {address, size, type_code}; }
};

enum class Ahead : std::uint8_t { data, end_of_call, end_of_statement };

// The data of one call's items in transfer order, cut into the longest possible runs. It lives for that
// call, since no item spans two. Every statement's loop has this shape:
//
//   for (;;) {
//     if (Error e = walk.fill(); failed(e)) return e;
//     if (walk.ended()) break;
//     ... walk.take_run(), or walk.take() while walk.run().count != 0 ...
//   }
class ItemWalk {
 public:
  explicit ItemWalk(ItemStream stream) : stream_(stream) {}

  // Fetches the next run once the one in hand is used up. Empty arrays and zero-length strings are
  // delivered as well: statements differ in what they make of them.
  Error fill() { return run_.count != 0 ? Error::none : next_run(); }

  // Whether fill() has come to an end code; it is then the type code of run().
  bool ended() const { return is_end_code(run_.type_code); }

  // What is left of the run in hand.
  const Run& run() const { return run_; }
  bool at_imaginary_part() const { return is_complex(run_.type_code) && run_.count % 2 != 0; }

  Value take() {
    const Value value = run_.first_value();
    run_.address += run_.size;
    --run_.count;
    return value;
  }

  Run take_run() {
    const Run run = run_;
    run_.count = 0;
    return run;
  }

  // What directly follows the values taken so far. Any further item is data, even an empty one.
  Ahead next() const {
    if (run_.count != 0 || runs_left_ != 0) return Ahead::data;
    if (stream_.next_type_code() == FOR_TYPE_END) return Ahead::end_of_statement;
    return stream_.next_type_code() == FOR_TYPE_MORE ? Ahead::end_of_call : Ahead::data;
  }

  // The same, looking past arrays of no bytes. A faulty item counts as data, so that fill() reports it.
  Ahead items_remain() const {
    return run_.count != 0 || runs_left_ != 0 || is_end_code(stream_.next_type_code()) ? next()
                                                                                       : look_further();
  }

  // Consumes the arrays that items_remain() looks past.
  void skip_empty_arrays();

 private:
  Ahead look_further() const;
  Error next_run();
  void enter_section(const for_item_desc& item);
  void step_section();

  ItemStream stream_;
  Run run_;

  // A section that is not one run is an odometer over its outer dimensions. The rest of these fields is
  // set only when runs are left.
  std::size_t runs_left_ = 0;
  std::size_t run_count_;
  char* run_start_;
  const for_item_dimension* outer_;
  std::size_t index_[FOR_MAX_ITEM_RANK];
};

}  // namespace qarnel
