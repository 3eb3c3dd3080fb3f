// cairo and FreeType, loaded the first time a report is drawn or its text
// measured, so that a run that draws nothing never loads them. Their
// functions are called as Cairo().move_to(...) and FreeType().New_Face(...).
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

// The functions the drawn reports use: X(prefix, name) for each.
#define PELMORANT_CAIRO_FUNCTIONS(X) \
  X(cairo_, arc) \
  X(cairo_, close_path) \
  X(cairo_, create) \
  X(cairo_, destroy) \
  X(cairo_, fill) \
  X(cairo_, fill_preserve) \
  X(cairo_, font_face_destroy) \
  X(cairo_, font_face_set_user_data) \
  X(cairo_, font_options_create) \
  X(cairo_, font_options_destroy) \
  X(cairo_, font_options_set_hint_metrics) \
  X(cairo_, font_options_set_hint_style) \
  X(cairo_, ft_font_face_create_for_ft_face) \
  X(cairo_, glyph_free) \
  X(cairo_, line_to) \
  X(cairo_, matrix_init_identity) \
  X(cairo_, matrix_init_scale) \
  X(cairo_, move_to) \
  X(cairo_, new_path) \
  X(cairo_, new_sub_path) \
  X(cairo_, pdf_surface_add_outline) \
  X(cairo_, pdf_surface_create_for_stream) \
  X(cairo_, pdf_surface_set_metadata) \
  X(cairo_, pdf_surface_set_size) \
  X(cairo_, rectangle) \
  X(cairo_, restore) \
  X(cairo_, rotate) \
  X(cairo_, save) \
  X(cairo_, scaled_font_create) \
  X(cairo_, scaled_font_destroy) \
  X(cairo_, scaled_font_glyph_extents) \
  X(cairo_, scaled_font_text_to_glyphs) \
  X(cairo_, set_dash) \
  X(cairo_, set_font_face) \
  X(cairo_, set_font_options) \
  X(cairo_, set_font_size) \
  X(cairo_, set_line_width) \
  X(cairo_, set_source_rgb) \
  X(cairo_, show_page) \
  X(cairo_, show_text) \
  X(cairo_, status_to_string) \
  X(cairo_, stroke) \
  X(cairo_, surface_destroy) \
  X(cairo_, surface_finish) \
  X(cairo_, surface_status) \
  X(cairo_, translate)

#define PELMORANT_FREETYPE_FUNCTIONS(X) \
  X(FT_, Init_FreeType) \
  X(FT_, New_Face) \
  X(FT_, Done_Face) \
  X(FT_, Done_FreeType)

namespace pelmorant {

#define PELMORANT_DECLARE_FUNCTION(prefix, name) decltype(&::prefix##name) name = nullptr;
struct CairoFunctions {
  PELMORANT_CAIRO_FUNCTIONS(PELMORANT_DECLARE_FUNCTION)
};
struct FreeTypeFunctions {
  PELMORANT_FREETYPE_FUNCTIONS(PELMORANT_DECLARE_FUNCTION)
};
#undef PELMORANT_DECLARE_FUNCTION

// Load the libraries on their first call, once for all threads; they throw
// FontError naming the library when it cannot be loaded (and try again at
// the next call).
const CairoFunctions& Cairo();
const FreeTypeFunctions& FreeType();

}  // namespace pelmorant
