// A system library loaded while the program runs, for the parts that only
// some runs need: cairo for the drawn reports, libcurl for the upload. Not
// linking them keeps every other run from loading them and the libraries
// they bring (about forty, a few milliseconds and 8 MiB at each start).
#pragma once

#include <stdexcept>
#include <string>

namespace pelmorant {

// A library that cannot be loaded, or lacks a function; the message names
// the library, the function and what the system said.
class SharedLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SharedLibrary {
 public:
  // Loads the library by its file name as the system's loader finds it
  // ("libcairo.so.2"). Throws SharedLibraryError.
  explicit SharedLibrary(const std::string& name);
  // The library stays loaded: the functions taken from it may be called
  // until the program ends.
  ~SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function `symbol` as the pointer type of `F`. Throws
  // SharedLibraryError when the library has no such function.
  template <typename F>
  F Function(const char* symbol) const {
    return reinterpret_cast<F>(Address(symbol));
  }

 private:
  void* Address(const char* symbol) const;

  std::string name_;
  void* handle_ = nullptr;
};

}  // namespace pelmorant
