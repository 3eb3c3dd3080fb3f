#include "report/cairo_functions.h"

#include "core/shared_library.h"
#include "report/report_fonts.h"

namespace pelmorant {
namespace {

// The functions of library `name`, taken by `take`; a library or function
// that is missing is a FontError naming the Debian package. The library
// stays loaded (SharedLibrary never unloads one).
template <typename Functions, typename Take>
Functions LoadFunctions(const char* name, const char* package, Take take) {
  try {
    const SharedLibrary library(name);
    Functions functions;
    take(library, functions);
    return functions;
  } catch (const SharedLibraryError& e) {
    throw FontError(std::string(e.what()) + " (Debian package " + package + ")");
  }
}

#define PELMORANT_TAKE_FUNCTION(prefix, name) \
  functions.name = library.Function<decltype(functions.name)>(#prefix #name);

CairoFunctions LoadCairo() {
  return LoadFunctions<CairoFunctions>(
      "libcairo.so.2", "libcairo2", [](const SharedLibrary& library, CairoFunctions& functions) {
        PELMORANT_CAIRO_FUNCTIONS(PELMORANT_TAKE_FUNCTION)
      });
}

FreeTypeFunctions LoadFreeType() {
  return LoadFunctions<FreeTypeFunctions>(
      "libfreetype.so.6", "libfreetype6",
      [](const SharedLibrary& library, FreeTypeFunctions& functions) {
        PELMORANT_FREETYPE_FUNCTIONS(PELMORANT_TAKE_FUNCTION)
      });
}

#undef PELMORANT_TAKE_FUNCTION

}  // namespace

const CairoFunctions& Cairo() {
  static const CairoFunctions functions = LoadCairo();
  return functions;
}

const FreeTypeFunctions& FreeType() {
  static const FreeTypeFunctions functions = LoadFreeType();
  return functions;
}

}  // namespace pelmorant
