// The work of every unformatted READ. They differ only in how their record is found.
#pragma once

#include "libfor/record/unformatted.h"
#include "libfor/statement/transfer.h"

namespace qarnel {

namespace check {

inline Error no_input_modes(const Statement& statement) {
  const EditModes& modes = statement.changed_modes;
  const bool any = given(modes.blank) || given(modes.decimal) || given(modes.pad) || given(modes.round);
  return any ? Error::keyword_on_unformatted : Error::none;
}

}  // namespace check

class UnformattedInput {
 public:
  explicit UnformattedInput(Statement& statement) : statement_(statement) {}

  // `start` checks the statement and enters its record.
  template <class Start>
  Error begin(ItemStream& /*items*/, Start start) {
    return start(statement_);
  }

  Error transfer(ItemWalk& items);
  Error finish();

 private:
  Statement& statement_;
};

}  // namespace qarnel
