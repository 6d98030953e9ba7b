/*
 * Ends a unit's connection and settles what becomes of its file. for_close reads the specifiers
 * first but keeps their error aside, obtains the unit through begin_statement, and passes both to
 * close, so a faulty list matters only if the unit is connected.
 */
#include "libfor/connect/close.h"
#include "libfor/statement/frame.h"
#include "libfor/statement/specifier_list.h"
#include "libfor/unit/lock.h"
#include "qarnel/files.h"

namespace qarnel {
namespace {

constexpr Entry close_entry{"for_close", 0, for_stmt_kind::close};

// A unit that is not connected forgets what DEFINE FILE has declared, whatever the specifiers are.
Error close(for_lub& unit, Error list_error, Dispose dispose) {
  if (!unit.connected) {
    forget_connection(unit);
    return Error::none;
  }
  if (failed(list_error)) return list_error;
  if (Error e = change_disposition(unit, dispose); failed(e)) return e;
  return for__close_file(unit);
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_close(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                  const void* args) {
  Statement statement(close_entry, {state, unit, flags});
  Dispose dispose{};
  const Error list_error =
      read_specifiers({codes, args}, statement.iomsg, [&](int specifier, const for_item_desc& item) {
        // DISPOSE= is the one specifier that CLOSE takes here; another one makes the list faulty.
        if (specifier != FOR_SPEC_DISPOSE) return Error::invalid_argument;
        return take_keyword(specifier, item, dispose) ? Error::none : Error::close_keyword;
      });

  const ClosingNotice notice(unit);
  const Error error = begin_statement(statement, {});
  // A failure to get the unit outranks the list error, and close is not reached then.
  return end_statement(statement, failed(error) ? error : close(*statement.unit, list_error, dispose));
}
