// The parentheses of a designator, from just after the opening one. The error is 17 for any fault.
#pragma once

#include "libfor/namelist/cursor.h"
#include "libfor/namelist/token.h"

namespace qarnel {

Error for__nml_parse_subscripts(Cursor& cursor, for_nml_token& token);
Error parse_substring(Cursor& cursor, for_nml_token& token);

}  // namespace qarnel
