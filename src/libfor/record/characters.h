// Single characters and byte positions, for the routines that treat a unit as C treats a stream. They mix
// freely with READ and WRITE, and leave the record number unknown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "libfor/unit/lub.h"

namespace qarnel {

// What reading owes the file before it starts. The two functions after this one see to it themselves.
Error prepare_for_characters(for_lub& unit);

// In text, and from anything but a disk, CR LF arrives as one line feed.
Error get_character(for_lub& unit, char& character);

// Takes what fits of a line, and its end if that comes next. `count` is right also after an error.
Error get_part_of_line(for_lub& unit, std::span<char> text, std::size_t& count);

// On a formatted sequential unit the character joins the record, and a line feed ends that.
Error put_character(for_lub& unit, char character);

Error seek_byte(for_lub& unit, std::int64_t offset, platform::Origin origin);

// The program is about to be given the handle, and may move its pointer from then on.
void share_handle(for_lub& unit);

}  // namespace qarnel
