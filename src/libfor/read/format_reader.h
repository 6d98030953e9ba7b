// READ with a format: the Work of the sequential, the direct and the internal statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libfor/format/data_edit.h"
#include "libfor/read/source.h"

namespace qarnel {

class FormatReader {
 public:
  explicit FormatReader(Statement& statement) : statement_(statement), source_(statement) {}

  // Sequential or internal.
  Error begin(ItemStream& items, const void* format);
  // Direct.
  Error begin(ItemStream& items, const void* format, std::int64_t record);

  Error transfer(ItemWalk& items);
  Error finish();
  // Sets the SIZE= variable for a statement that does not get as far as finish. It leaves the
  // record alone.
  void abandon() { store_size(); }

 private:
  Error begin_sequential(ItemStream& items, const void* format);
  Error begin_internal(ItemStream& items, const void* format);
  Error prepare_format(const void* format);
  Error take_size(ItemStream& items);
  void store_size() const;

  Error must_stop(ItemWalk& items, bool& stop) const;
  Error carry_out(const Edit& edit);
  Error read_literal(const Edit& edit);
  Error read_run(ItemWalk& items);
  Error read_count_left(const Value& item);
  Error read_field(const Edit& edit, const Value& item);
  Error read_short_field(const Edit& edit, std::string_view field, const Value& item);
  Error read_padded(const Edit& edit, std::string_view field, const Value& item) const;

  Statement& statement_;
  EditContext context_;
  // Only begin_sequential can change this, so direct and internal statements count as advancing.
  bool advancing_ = true;
  // The address is null unless a non-advancing READ has a SIZE= variable, or an advancing one is
  // still looking for its record.
  Value size_variable_{};
  // Grows with fields and literals but not with tabs, and runs on over all calls of the statement.
  std::size_t characters_read_ = 0;
  FormatInterpreter format_;
  CompiledFormat compiled_;
  RecordSource source_;
};

}  // namespace qarnel
