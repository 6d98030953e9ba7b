// From the specifiers of an OPEN to a connection and a request to the system.
#pragma once

#include "libfor/connect/open.h"

namespace qarnel {

// Checks the specifiers against each other and fills in unit.connection, as far as that does not depend on
// what the file turns out to be.
Error translate_specifiers(const for_open_parms& parms, for_lub& unit, platform::OpenRequest& request);

// The error for a value that its specifier does not have.
inline Error bad_value(const Style& style, Error relaxed_number) {
  return style.relaxed_errors ? relaxed_number : Error::invalid_argument;
}

// The form that FORM= and ACCESS= come to, whether or not it has length bytes; nothing for an invalid FORM=.
Form form_of(const for_open_parms& parms);

// The keywords that only windows have, which are refused.
Error check_no_window(const for_open_parms& parms);

// With relaxed records a device takes only formatted or binary sequential data.
Error check_device(const Style& style, Access access, Form form);

}  // namespace qarnel
