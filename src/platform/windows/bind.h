// Entry points that are looked up by name.
#pragma once

#include <windows.h>

namespace qarnel::platform {

// False, with the entry null, when the module does not export the name.
template <class Function>
bool bind(Function*& entry, HMODULE module, const char* name) {
  entry = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return entry != nullptr;
}

}  // namespace qarnel::platform
