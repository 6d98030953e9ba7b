#include "libfor/connect/file_name.h"

#include "libfor/core/environment.h"
#include "libfor/core/text.h"
#include "libfor/unit/file_table.h"
#include "libfor/unit/table.h"
#include "platform/path.h"

namespace qarnel {
namespace {

using platform::StandardStream;

bool heeds_unnumbered_variables(const Style& style) { return !style.prompt_for_name || style.legacy_mode; }

StandardStream preconnected_stream(std::int32_t unit) {
  if (unit == error_unit) return StandardStream::error;
  if (is_preconnected_for_input(unit)) return StandardStream::input;
  return is_preconnected(unit) ? StandardStream::output : StandardStream::none;
}

Error set_name(FileName& name, std::string_view text) {
  name.assign(text.substr(0, FileName::longest));
  return text.size() > FileName::longest ? Error::file_name : Error::none;
}

// The name as the program or the environment gives it.
std::optional<std::string_view> stated_name(const NameRequest& request) {
  if (is_unnumbered(request.unit) && heeds_unnumbered_variables(request.style)) {
    return unnumbered_unit_file(request.unit, request.style);
  }
  if (request.file) return request.file;
  Text variable;
  variable.format("FORT%d", request.unit);
  return environment_value(variable.c_str());
}

Error choose_name(const NameRequest& request, ResolvedName& result) {
  if (const auto stated = stated_name(request)) {
    if (Error e = set_name(result.name, trim_name(*stated)); failed(e)) return e;
  } else if (is_preconnected(request.unit)) {
    result.standard = preconnected_stream(request.unit);
    result.name.assign(result.standard == StandardStream::input ? console_input_name : console_output_name);
  } else if (!request.style.prompt_for_name) {
    Text numbered;
    numbered.format("fort.%d", request.unit);
    result.name.assign(numbered.view());
    result.unchanged = request.connected;
  }
  if (!result.name.empty() || !request.style.prompt_for_name) return Error::none;

  const Error error = for__prompt_file_name(request.unit, request.style, result.answer);
  result.name = result.answer;
  return error;
}

void name_device(ResolvedName& result) {
  const for_device_entry& device = *result.device;
  result.name.assign(device.true_name.empty() ? result.name.view().substr(0, device.name.size())
                                              : device.true_name);
  if (result.standard == StandardStream::none) result.standard = device.stream;
  if (result.standard != StandardStream::none && standard_handle(result.standard) == platform::no_handle) {
    result.standard = StandardStream::none;
  }
}

Error put_in_folder(std::string_view folder, FileName& name) {
  FileName path;
  const bool fits = folder.size() < FileName::longest && path.assign(folder) &&
                    (folder.empty() || folder.ends_with('\\') || path.append("\\")) &&
                    path.append(name.view());
  if (fits) name = path;
  return fits ? Error::none : Error::file_name;
}

Error name_scratch_file(const NameRequest& request, FileName& name) {
  char buffer[platform::longest_path];
  const bool here = !request.directory && request.style.relative_names;
  std::optional<std::string_view> stated = request.directory ? trim_name(*request.directory) : ".";
  if (!request.directory && !here) stated = environment_value("FORT_TMPDIR");

  FileName folder;
  name.assign("SCRATCH");
  if (!folder.assign(stated ? *stated : platform::temporary_folder(buffer))) return Error::file_name;
  std::string_view path =
      platform::create_temporary_file(folder.empty() ? "." : folder.c_str(), "FOR", buffer);
  if (path.empty()) return Error::open_failure;
  if (name.assign(here && path.starts_with('.') ? path.substr(2) : path)) return Error::none;
  platform::delete_file(buffer);
  return Error::file_name;
}

}  // namespace

std::string_view trim_name(std::string_view name) {
  name = trim_right(name, std::string_view(" \0", 2));
  return name.substr(std::min(name.find_first_not_of(' '), name.size()));
}

std::optional<std::string_view> unnumbered_unit_file(std::int32_t unit, const Style& style) {
  constexpr const char* variables[] = {"FOR_READ", "FOR_ACCEPT", "FOR_TYPE", "FOR_PRINT"};
  return heeds_unnumbered_variables(style) ? environment_value(variables[unit - FOR_UNIT_READ])
                                           : std::nullopt;
}

Error for__unit_file_name(const NameRequest& request, ResolvedName& result) {
  if (request.scratch) return name_scratch_file(request, result.name);
  if (Error e = choose_name(request, result); failed(e)) return e;

  result.device = for__device_code(result.name.view());
  if (result.device) {
    name_device(result);
  } else if (request.directory) {
    return put_in_folder(trim_name(*request.directory), result.name);
  } else if (!request.style.relative_names && !result.name.empty()) {
    // A full path that is too long leaves the name as it was given.
    char buffer[platform::longest_path];
    if (const std::string_view path = platform::full_path(result.name.c_str(), buffer); !path.empty()) {
      result.name.assign(path);
    }
  }
  return Error::none;
}

}  // namespace qarnel
