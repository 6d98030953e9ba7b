// The loop of formatted output: it walks a format and the items together, and fills a sink.
#pragma once

#include "libfor/statement/formatting.h"
#include "libfor/write/sink.h"

namespace qarnel {

class FormatWriter {
 public:
  FormatWriter(const Statement& statement, RecordSink& sink) : statement_(statement), sink_(sink) {}

  // Once the unit is connected. The sink may be started before or after.
  Error start(const void* format);

  // Returns when the format has to wait for items that this call does not have.
  Error transfer(ItemWalk& items);

  Error finish();

  bool advancing = true;

 private:
  bool goes_on(ItemWalk& items) const;
  Error find_value(ItemWalk& items) const;
  Error write_values(ItemWalk& items);
  Error write_field(const Value& value, const Edit& edit);
  Error write_minimal_field(const Value& value, const Edit& edit);
  Error control(const Edit& edit);
  Error skip_right(std::size_t count);
  void ask_for_prompt();

  const Statement& statement_;
  RecordSink& sink_;
  CompiledFormat compiled_;
  FormatInterpreter format_;
  EditContext context_;
  DeferredOverflow overflow_;
  bool only_reverted_ = false;  // reversion has begun a record, and nothing has been written since
};

}  // namespace qarnel
