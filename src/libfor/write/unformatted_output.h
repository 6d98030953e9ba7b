// The work of every unformatted WRITE and REWRITE. They differ only in how their record is started.
#pragma once

#include "libfor/record/unformatted.h"
#include "libfor/statement/transfer.h"

namespace qarnel {

namespace check {

inline Error no_output_modes(const Statement& statement) {
  const EditModes& modes = statement.changed_modes;
  const bool any = given(modes.decimal) || given(modes.delim) || given(modes.round) || given(modes.sign);
  return any ? Error::keyword_on_unformatted : Error::none;
}

}  // namespace check

class UnformattedOutput {
 public:
  explicit UnformattedOutput(Statement& statement) : statement_(statement) {}

  // `start` checks the statement and starts its record.
  template <class Start>
  Error begin(ItemStream& /*items*/, Start start) {
    return start(statement_);
  }

  Error transfer(ItemWalk& items);
  Error finish();

 private:
  Statement& statement_;
  bool last_item_empty_ = false;
};

}  // namespace qarnel
