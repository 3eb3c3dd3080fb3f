// Libraries loaded while the program runs, on POSIX systems.
#include "core/shared_library.h"

#include <dlfcn.h>

namespace pelmorant {

namespace {

// Takes the text of the loader's last error; when no error is recorded it falls back to a fixed
// message rather than building a string from null.
std::string LoaderMessage() {
  const char* message = ::dlerror();
  return message != nullptr ? message : "unknown error";
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& name) : name_(name) {
  // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
  // first call.
  handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr)
    throw SharedLibraryError("Cannot load the library " + name + ": " + LoaderMessage());
}

void* SharedLibrary::Address(const char* symbol) const {
  ::dlerror();
  // The dlerror call just above clears any earlier error, so the message read on failure belongs
  // to this lookup.
  void* address = ::dlsym(handle_, symbol);
  if (address == nullptr)
    throw SharedLibraryError("The library " + name_ + " has no function " + symbol + ": " +
                             LoaderMessage());
  return address;
}

}  // namespace pelmorant
