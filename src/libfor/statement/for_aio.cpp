// Asynchronous transfers and WAIT.
#include "libfor/core/messages.h"
#include "libfor/core/report.h"
#include "libfor/statement/frame.h"
#include "libfor/unit/lock.h"
#include "qarnel/asynchronous.h"

namespace qarnel {
namespace {

constexpr Entry wait_entry{"for_aio", 1462, for_stmt_kind::passive};

static_assert(+FOR_REQUEST_ERR == err_branch && +FOR_REQUEST_END == end_branch &&
              +FOR_REQUEST_EOR == eor_branch && +FOR_REQUEST_IOSTAT == iostat_branch);
constexpr unsigned request_branches = err_branch | end_branch | eor_branch | iostat_branch;

// What a worker needs. It takes a copy before it lets the requester go.
struct for_aio_start {
  for_transfer_routine* routine;
  for_request_word word;
  void* iostat;
  Request request;
};

void store_sized(void* variable, std::uint32_t size_code, std::int64_t number) {
  constexpr std::uint32_t size_code_mask = 3;
  store_integer(integer_at(variable, std::size_t{1} << (size_code & size_code_mask)), number);
}

void store_iostat(const for_aio_start& start, std::int32_t status) {
  if (start.word.flags & FOR_REQUEST_IOSTAT)
    store_sized(start.iostat, start.word.flags >> FOR_REQUEST_IOSTAT_SIZE_SHIFT, status);
}

// A routine may pass on the status that END= or EOR= gave it.
Error error_of(std::int32_t status) {
  if (status == end_of_file_status) return Error::end_of_file;
  return status == end_of_record_status ? Error::end_of_record : static_cast<Error>(status);
}

void for__aio_worker(void* argument) {
  for_aio_start start = *static_cast<const for_aio_start*>(argument);
  Request& request = start.request;
  adopt_request(request);
  for_request_word word = start.word;
  const Error error = error_of(start.routine(&word));
  hold_for_request(request);

  if (error != request.failure.error) request.failure = {error, error};
  std::int32_t status = 0;
  if (failed(error)) {
    // A WAIT for this very request takes the error on itself.
    const unsigned branches = is_awaited(request) ? every_branch : start.word.flags & request_branches;
    status = for__io_error_locked(start.word.unit, request.unit, request.failure, branches, request.iomsg);
  }
  store_iostat(start, status);
  complete_request(request, status != 0 || (start.word.flags & FOR_REQUEST_ID));
}

Error start_request(for_aio_start& start, void* id) {
  if (Error e = reserve_request(start.word.unit, start.request); failed(e)) return e;
  if (start.word.flags & FOR_REQUEST_ID) {
    store_sized(id, start.word.flags >> FOR_REQUEST_ID_SIZE_SHIFT,
                static_cast<std::int64_t>(start.request.id));
  }
  // The routine may read the caller's variables until its statement has begun.
  bool entered = false;
  start.request.entered = &entered;
  if (!platform::start_thread(for__aio_worker, &start)) {
    cancel_request(start.request);
    return Error::no_memory;
  }
  await_entry(entered);
  return Error::none;
}

void refuse_request(const for_aio_start& start, Error error, std::span<char> iomsg) {
  const FileName name = error == Error::not_asynchronous ? FileName{} : name_of_unit(start.word.unit);
  if (!(start.word.flags & (FOR_REQUEST_ERR | FOR_REQUEST_IOSTAT))) {
    report(error, start.word.unit, name.empty() ? "unknown" : name.view());
  }
  store_iostat(start, number(error));
  Text text;
  append_message(text, error, start.word.unit, name.empty() ? "Unknown" : name.view());
  assign_padded(iomsg, text.view());
}

Error wait_for_all(Statement& statement) {
  const Failure first = collect_requests(*statement.unit);
  return statement.fail_as(first.error, first.iostat);
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_asynchronous(for_transfer_routine* routine, int32_t unit, void* id, void* iostat, uint32_t flags,
                         ...) {
  std::span<char> iomsg;
  if (flags & FOR_REQUEST_IOMSG) {
    std::va_list rest;
    va_start(rest, flags);
    char* const address = va_arg(rest, char*);
    iomsg = character_argument(address, va_arg(rest, int32_t));
    va_end(rest);
  }

  for_aio_start start{routine, {unit, flags}, iostat, {}};
  store_iostat(start, 0);
  const Error error = start_request(start, id);
  if (!failed(error)) return 0;
  refuse_request(start, error, iomsg);
  return (flags & FOR_REQUEST_ERR) != 0;
}

int32_t for_wait(for_io_state* state, int32_t unit, for_stmt_flags flags, ...) {
  QARNEL_OPTION_LIST(options, flags, flags);
  return run_statement(wait_entry, {state, unit, flags, options}, wait_for_all);
}

int32_t for_waitid(for_io_state* state, int32_t unit, for_stmt_flags flags, int64_t id, ...) {
  QARNEL_OPTION_LIST(options, flags, id);
  // The internal file's number is the error that it is without ID=. Any other unit that is not there has
  // nothing to wait for.
  if (unit == FOR_UNIT_INTERNAL)
    return run_statement(wait_entry, {state, unit, flags, options}, wait_for_all);
  const for_lub* const block = find_unit(unit);
  if (!block || !block->asynchronous()) return 0;

  // The unit is not held, so the options have nothing to act on and are only checked.
  Statement statement(wait_entry, {state, unit, flags});
  const Error error = read_options(statement, options, access_of_unit(unit));
  const Failure failure = failed(error) ? Failure{error, iostat_of(error)} : await_request(unit, id);
  return failed(failure.error)
             ? for__io_error_locked(unit, nullptr, failure, branches_of(flags), statement.iomsg)
             : 0;
}
