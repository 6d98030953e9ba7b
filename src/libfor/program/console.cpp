/*
 * Serves console input by key and by line, and answers the windowing calls of a library that has
 * no windows. Reading a key or a line first goes through the input unit, so that output still
 * waiting there is seen before the program blocks. Nearly all the windowing calls share one stub,
 * which reports an error and returns -1.
 */
#include "qarnel/console.h"

#include "libfor/core/report.h"
#include "libfor/record/characters.h"
#include "libfor/statement/portability.h"
#include "platform/crt.h"

namespace qarnel {
namespace {

constexpr std::size_t longest_string = 127;

// Taking it as for a READ brings a waiting prompt to the screen.
PortableUnit keyboard() { return {input_unit, for_stmt_kind::read, Status::old}; }

std::int32_t for__panelite_stub() {
  report(Error::no_windowed_console);
  return -1;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

char* GETCHARQQ(char* result) {
  // The unit is only prepared here. The key itself comes from the platform, and is read whatever
  // the outcome of the attempt.
  keyboard().attempt(prepare_for_characters);
  *result = platform::read_key();
  return result;
}

// Does not go through keyboard(), so it leaves the unit alone.
int32_t PEEKCHARQQ() { return platform::key_waiting(); }

int32_t GETSTRQQ(char* text, int32_t text_length) {
  const std::span<char> variable = character_argument(text, text_length);
  const std::span<char> room = variable.first(std::min(variable.size(), longest_string));
  // Stays 0 if the attempt fails before anything is read, and the variable then becomes all
  // blanks. Of a variable of 200 characters, at least the last 73 are always blanks.
  std::size_t count = 0;
  keyboard().attempt([&](for_lub& unit) { return get_part_of_line(unit, room, count); });
  std::ranges::fill(variable.subspan(count), ' ');
  return static_cast<int32_t>(count);
}

// Unlike the calls below, this one reports nothing: the null handle is the answer.
intptr_t GETHWNDQQ() { return 0; }

int32_t FOCUSQQ() { return for__panelite_stub(); }
int32_t INQFOCUSQQ() { return for__panelite_stub(); }
int32_t GETHANDLEQQ() { return for__panelite_stub(); }
int32_t GETUNITQQ() { return for__panelite_stub(); }
int32_t SETWSIZEQQ() { return for__panelite_stub(); }
int32_t GETWSIZEQQ() { return for__panelite_stub(); }
int32_t _FQclearscreen() { return for__panelite_stub(); }
int32_t _FQdisplaycursor() { return for__panelite_stub(); }
int32_t _FQscrolltextwindow() { return for__panelite_stub(); }
int32_t _fq_outtext() { return for__panelite_stub(); }
int32_t _fq_gettextposition() { return for__panelite_stub(); }
int32_t _fq_settextposition() { return for__panelite_stub(); }
