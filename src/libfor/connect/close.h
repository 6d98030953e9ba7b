// Ending connections.
#pragma once

#include "libfor/unit/lub.h"

namespace qarnel {

// Replaces the disposition that OPEN chose, unless the connection forbids it.
Error change_disposition(for_lub& unit, Dispose dispose);

// For a unit that is not connected: a preconnected one goes back to its device, and any other will be
// forgotten.
void forget_connection(for_lub& unit);

// Whatever fails, the unit ends up unconnected, with only its name left for the message.
Error for__close_file(for_lub& unit);

// Closes every unit but those that other threads keep in use, and then reports each failure in turn, up to a
// severe one.
void for__rundown_units();

// Writes the held records of every idle unit, and tells of no failure. It never waits: when the library is
// unloaded at the end of the process, the other threads have died wherever they stood.
void flush_idle_units();

}  // namespace qarnel
