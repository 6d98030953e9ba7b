// Hands the values after "=" to the elements of the designator, one after another.
#pragma once

#include <cstdint>

#include "libfor/namelist/designator.h"

namespace qarnel {

class Assignment {
 public:
  Assignment(Designator& designator, const EditContext& context, bool strict_logical)
      : designator_(designator), context_(context), strict_logical_(strict_logical) {}

  // These three take the token that their names say.
  Error take_equals();
  Error take_comma();
  Error take_value(const for_nml_token& token);

 private:
  enum class Last : std::uint8_t { equals, value, comma };

  Error convert(const for_nml_token& token, std::uint8_t type_code);
  Error convert_part(const Constant& part, const Value& target) const;
  Error for__nml_store_value(const for_nml_token& token, const Value& element) const;

  Designator& designator_;
  const EditContext& context_;
  const bool strict_logical_;
  Last last_ = Last::equals;

  // A number waits here, so that a bad one changes nothing and a repeated one is converted once.
  char converted_[32];
};

}  // namespace qarnel
