// Libraries loaded while the program runs, on Windows.
#include "core/shared_library.h"

#include <windows.h>

#include "core/windows_text.h"

namespace pelmorant {

SharedLibrary::SharedLibrary(const std::string& name) : name_(name) {
  // LoadLibraryW takes a wide-character name, so the UTF-8 name goes through windows::Wide first.
  handle_ = ::LoadLibraryW(windows::Wide(name).c_str());
  // The failure is reported by the system's numeric error code, not by a text.
  if (handle_ == nullptr)
    throw SharedLibraryError("Cannot load the library " + name + ": error " +
                             std::to_string(::GetLastError()));
}

void* SharedLibrary::Address(const char* symbol) const {
  // handle_ is kept as void* in the shared header and cast back to HMODULE here.
  FARPROC address = ::GetProcAddress(static_cast<HMODULE>(handle_), symbol);
  if (address == nullptr)
    throw SharedLibraryError("The library " + name_ + " has no function " + symbol + ": error " +
                             std::to_string(::GetLastError()));
  // FARPROC is a function pointer; it is returned as void* so that Function can cast it to the
  // caller's pointer type.
  return reinterpret_cast<void*>(address);
}

}  // namespace pelmorant
