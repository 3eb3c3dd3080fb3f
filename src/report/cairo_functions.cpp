#include "report/cairo_functions.h"

#include "core/shared_library.h"
#include "report/report_fonts.h"

namespace pelmorant {
namespace {

#define PELMORANT_TAKE_FUNCTION(prefix, name) \
  functions.name = library.Function<decltype(functions.name)>(#prefix #name);

CairoFunctions LoadCairo() {
  try {
    static const SharedLibrary library("libcairo.so.2");
    CairoFunctions functions;
    PELMORANT_CAIRO_FUNCTIONS(PELMORANT_TAKE_FUNCTION)
    return functions;
  } catch (const SharedLibraryError& e) {
    throw FontError(std::string(e.what()) + " (Debian package libcairo2)");
  }
}

FreeTypeFunctions LoadFreeType() {
  try {
    static const SharedLibrary library("libfreetype.so.6");
    FreeTypeFunctions functions;
    PELMORANT_FREETYPE_FUNCTIONS(PELMORANT_TAKE_FUNCTION)
    return functions;
  } catch (const SharedLibraryError& e) {
    throw FontError(std::string(e.what()) + " (Debian package libfreetype6)");
  }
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
