/* Namelist READ and WRITE.
 *
 * The library keeps no table of groups. Each statement is one call, whose items (see qarnel/items.h) describe
 * the group afresh:
 *
 *   items      = [internal file] name member... FOR_TYPE_END
 *   member     = name data [components]
 *   components = FOR_TYPE_GROUP member... FOR_TYPE_GROUP_END
 *
 * The internal file is there when the unit is FOR_UNIT_INTERNAL. A name is a character item of
 * FOR_CLASS_STRING. The data is one item in any class that gives the object's address. READ takes only the
 * two section classes for arrays, since only they have bounds; WRITE writes all elements of any class.
 *
 * Components follow the data of a derived type, which is a character item that spans the object. They have
 * the addresses that they have in its first element. The first word of FOR_TYPE_GROUP is not used. The low
 * half of the second counts the items from there to the matching FOR_TYPE_GROUP_END, both included. */
#pragma once

#include "qarnel/statement.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a name may stand, the input "?" writes the group's names to FOR_UNIT_TYPE, and "=?" its values. */
int32_t for_read_seq_nml(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, ...);
int32_t for_write_seq_nml(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, ...);

#ifdef __cplusplus
}
#endif
