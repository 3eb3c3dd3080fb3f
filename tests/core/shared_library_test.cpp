/*
 * Tests SharedLibrary against a system library of each platform. A function looked up by name and
 * cast to its type must return what std::cos returns. A missing library, or a missing symbol, must
 * raise SharedLibraryError naming the library and the function.
 */
#include "core/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pelmorant {
namespace {

#ifdef _WIN32
constexpr const char* kLibrary = "msvcrt.dll";
#else
constexpr const char* kLibrary = "libm.so.6";
#endif

TEST(SharedLibrary, FunctionsOfALoadedLibraryAreCalled) {
  const SharedLibrary library(kLibrary);
  const auto cosine = library.Function<double (*)(double)>("cos");
  EXPECT_EQ(cosine(0.5), std::cos(0.5));
}

TEST(SharedLibrary, FailuresNameTheLibraryAndTheFunction) {
  try {
    const SharedLibrary missing("libpelmorant-none.so.9");
    FAIL() << "a missing library was loaded";
  } catch (const SharedLibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("libpelmorant-none.so.9"), std::string::npos) << e.what();
  }
  const SharedLibrary library(kLibrary);
  try {
    // Function is available on a const library. The error message names both the library and the
    // symbol.
    library.Function<void (*)()>("pelmorant_no_such_function");
    FAIL() << "a missing function was found";
  } catch (const SharedLibraryError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(kLibrary), std::string::npos) << message;
    EXPECT_NE(message.find("pelmorant_no_such_function"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace pelmorant
