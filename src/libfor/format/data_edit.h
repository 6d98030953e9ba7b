// Data editing: one value to or from the text of one field. Nothing here knows of records.
//
// A descriptor from a format is first fitted to the value, on a copy. The result serves for every value of
// the same run. A descriptor from list_edit() needs no fitting.
#pragma once

#include <string_view>

#include "libfor/core/error.h"
#include "libfor/core/memory.h"
#include "libfor/format/edit.h"
#include "libfor/unit/item.h"

namespace qarnel {

// Gives a descriptor that has no width the w, d and e of the value's type. Error 61 if it cannot edit that.
Error fit_input_edit(Edit& edit, const Value& value, const EditContext& context);

// The same for output, where B, O and Z also widen to m, and a width of 0 makes the edit `minimal`.
Error fit_output_edit(Edit& edit, const Value& value, const EditContext& context);

// The layout of a value in list-directed and namelist transfers; for a complex type, of one part. The width
// is 0 for a type that they cannot transfer, and means nothing for a character type.
Edit list_edit(int type_code, bool second_layout);

// Fills the `edit.width` bytes of `field`. Error 63 means that they hold stars, and the statement can go
// on. After 61, a type that the descriptor cannot edit, they are untouched. Q writes nothing.
Error for__format_output_item(const Value& item, const Edit& edit, const EditContext& context, char* field);

// Holds any F0.d of a REAL(8) with up to 200 decimals.
using FieldScratch = Vector<char, 512>;

// The same for an edit that is `minimal`. `text` is set to the field, which lies in `scratch`, unless the
// error is 61 or 41.
Error format_minimal_item(const Value& value, const Edit& edit, const EditContext& context,
                          FieldScratch& scratch, std::string_view& text);

// Converts the whole of `field`; `edit.width` is not read. The errors are 61, and 64 for text that is
// malformed or out of range. Q is for the statement to carry out.
Error for__format_input_item(const Edit& edit, const EditContext& context, std::string_view field,
                             const Value& item);

}  // namespace qarnel
