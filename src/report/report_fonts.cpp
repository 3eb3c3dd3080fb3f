/*
 * Finds DejaVu Sans in the system's data folders and loads the regular and bold faces through
 * FreeType as cairo font faces. Text widths come from unhinted glyph advances taken at a fixed
 * size of 100 and divided down to 1 pt. Load must run first: it builds the faces, their measuring
 * fonts and empty advance caches, which Advance then fills one character at a time, per style.
 * Width walks the UTF-8 text with NextChar and multiplies the summed 1 pt advances by the type
 * size. Without cairo in the build, Load throws FontError and every advance is zero.
 */
#include "report/report_fonts.h"

#if PELMORANT_PDF
#include "report/cairo_functions.h"
#endif

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/folders.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

#if PELMORANT_PDF
// Each face has a FreeType library of its own, so runs on several threads
// share nothing, and cairo, which may keep a face after the fonts object has
// gone, releases both together.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// Frees the face before the library that made it. Cairo calls this when its font face is
// destroyed, and LoadFace calls it directly on its failure paths, when the face may still be null.
void ReleaseFreeTypeFace(void* data) {
  auto* f = static_cast<FreeTypeFace*>(data);
  if (f->face) FreeType().Done_Face(f->face);
  if (f->library) FreeType().Done_FreeType(f->library);
  delete f;
}

// Only the address of this key matters: it names the user-data slot in which each cairo face keeps
// its FreeTypeFace.
const cairo_user_data_key_t kFaceKey{};

cairo_font_face_t* LoadFace(const fs::path& file) {
  // The holder owns the library and the face until cairo takes them over. Each failure frees what
  // was opened so far.
  auto holder = std::make_unique<FreeTypeFace>();
  if (FreeType().Init_FreeType(&holder->library) != 0)
    throw std::runtime_error("Cannot start FreeType");
  if (FreeType().New_Face(holder->library, file.c_str(), 0, &holder->face) != 0) {
    ReleaseFreeTypeFace(holder.release());
    throw FontError("Cannot read the font '" + file.string() + "'");
  }
  cairo_font_face_t* face = Cairo().ft_font_face_create_for_ft_face(holder->face, 0);
  // If the holder cannot be attached, the cairo face is destroyed first, so nothing still refers
  // to the FreeType face when it is freed.
  if (Cairo().font_face_set_user_data(face, &kFaceKey, holder.get(), ReleaseFreeTypeFace) !=
      CAIRO_STATUS_SUCCESS) {
    Cairo().font_face_destroy(face);
    ReleaseFreeTypeFace(holder.release());
    throw std::runtime_error("Cannot use the font '" + file.string() + "'");
  }
  // From here the cairo face owns the holder, so the unique_ptr must let go of it or it would be
  // freed twice.
  holder.release();
  return face;
}

// Glyph advances are read at this size, then scaled.
constexpr double kMeasureSize = 100;

// Uses size 100, the identity device matrix, and no hinting of metrics or outlines, so advances
// are not rounded to pixels and divide cleanly. For example, an advance of 63.5 at this size is
// 0.635 at 1 pt.
cairo_scaled_font_t* MeasuringFont(cairo_font_face_t* face) {
  cairo_matrix_t size, ctm;
  Cairo().matrix_init_scale(&size, kMeasureSize, kMeasureSize);
  Cairo().matrix_init_identity(&ctm);
  cairo_font_options_t* options = Cairo().font_options_create();
  Cairo().font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  Cairo().font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* font = Cairo().scaled_font_create(face, &size, &ctm, options);
  Cairo().font_options_destroy(options);
  return font;
}

#endif

// Gives the absolute system data folders, then the two fixed folders as fallbacks. Relative
// entries are dropped, so the search never depends on the working directory.
std::vector<fs::path> DataFolders() {
  std::vector<fs::path> folders;
  for (const fs::path& folder : SystemDataFolders())
    if (folder.is_absolute()) folders.push_back(folder);
  folders.push_back("/usr/local/share");
  folders.push_back("/usr/share");
  return folders;
}

}  // namespace

// A lead byte of 0xC0, 0xE0, or 0xF0 and above starts a 2-, 3- or 4-byte sequence. The mask 0x7F
// >> length keeps its payload bits, and each continuation byte adds six more. For example, 'ł' is
// C5 82: 0xC5 & 0x1F = 5, and (5 << 6) | 2 = U+0142. A stray, truncated or broken sequence moves
// on by one byte only, so the next call starts again at the following byte. The caller must keep
// at below s.size().
char32_t NextChar(std::string_view s, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) {
    ++at;
    return first;
  }
  const int length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  if (length == 0 || at + static_cast<std::size_t>(length) > s.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t c = first & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  at += static_cast<std::size_t>(length);
  return c;
}

// Returns the first DejaVuSans.ttf found, trying every layout in one data folder before the next
// folder. An error from the file test counts as not found.
fs::path FindDejaVuSans() {
  for (const fs::path& data : DataFolders()) {
    for (const char* layout : {"fonts/truetype/dejavu", "fonts/TTF", "fonts/dejavu",
                               "fonts/dejavu-sans-fonts"}) {
      const fs::path file = data / layout / "DejaVuSans.ttf";
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) return file;
    }
  }
  return {};
}

#if PELMORANT_PDF
// The bold file is taken from the folder of the regular one rather than searched for, so a missing
// bold file is reported by LoadFace under its own name. Each face is stored as soon as it is made,
// so if a later step throws, the destructor frees the earlier ones. The -1 fill marks every table
// entry as not yet measured.
std::unique_ptr<ReportFonts> ReportFonts::Load() {
  const fs::path regular = FindDejaVuSans();
  if (regular.empty())
    throw FontError(
        "Cannot find the font DejaVuSans.ttf for the PDF report (Debian: fonts-dejavu-core)");
  const fs::path bold = regular.parent_path() / "DejaVuSans-Bold.ttf";
  std::unique_ptr<ReportFonts> fonts(new ReportFonts());
  fonts->regular_ = LoadFace(regular);
  fonts->bold_ = LoadFace(bold);
  fonts->scaledRegular_ = MeasuringFont(fonts->regular_);
  fonts->scaledBold_ = MeasuringFont(fonts->bold_);
  for (auto& table : fonts->latin_) table.fill(-1);
  return fonts;
}

// Each pointer is checked, since Load may have stopped partway.
ReportFonts::~ReportFonts() {
  if (scaledRegular_) Cairo().scaled_font_destroy(scaledRegular_);
  if (scaledBold_) Cairo().scaled_font_destroy(scaledBold_);
  if (regular_) Cairo().font_face_destroy(regular_);
  if (bold_) Cairo().font_face_destroy(bold_);
}

// Looks in the cache first: the table for code points below kTable, the map for the rest.
// Otherwise it encodes the character as UTF-8, gets its glyphs from the measuring font, and stores
// the x advance divided by kMeasureSize. A failed conversion stores 0, so it is not tried again.
// The caches are written without a lock.
double ReportFonts::Advance(char32_t c, bool bold) const {
  const int style = bold ? 1 : 0;
  if (c < kTable && latin_[style][c] >= 0) return latin_[style][c];
  if (c >= kTable) {
    if (auto it = other_[style].find(c); it != other_[style].end()) return it->second;
  }
  // The character as UTF-8, its glyph and the glyph's advance.
  char text[5] = {};
  if (c < 0x80) {
    text[0] = static_cast<char>(c);
  } else if (c < 0x800) {
    text[0] = static_cast<char>(0xC0 | (c >> 6));
    text[1] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text[0] = static_cast<char>(0xE0 | (c >> 12));
    text[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text[2] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text[0] = static_cast<char>(0xF0 | (c >> 18));
    text[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text[3] = static_cast<char>(0x80 | (c & 0x3F));
  }
  cairo_scaled_font_t* font = bold ? scaledBold_ : scaledRegular_;
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  float advance = 0;
  // A length of -1 makes cairo read up to the terminating zero that the zero-initialised buffer
  // provides.
  if (Cairo().scaled_font_text_to_glyphs(font, 0, 0, text, -1, &glyphs, &count, nullptr, nullptr,
                                       nullptr) == CAIRO_STATUS_SUCCESS) {
    cairo_text_extents_t extents;
    Cairo().scaled_font_glyph_extents(font, glyphs, count, &extents);
    advance = static_cast<float>(extents.x_advance / kMeasureSize);
  }
  Cairo().glyph_free(glyphs);
  if (c < kTable)
    latin_[style][c] = advance;
  else
    other_[style][c] = advance;
  return advance;
}

#else

std::unique_ptr<ReportFonts> ReportFonts::Load() {
  throw FontError("The fonts of the PDF report are not in this build");
}

ReportFonts::~ReportFonts() = default;

double ReportFonts::Advance(char32_t, bool) const { return 0; }

#endif

double ReportFonts::Width(std::string_view utf8, double sizePt, bool bold) const {
  double width = 0;
  for (std::size_t at = 0; at < utf8.size();) width += Advance(NextChar(utf8, at), bold);
  return width * sizePt;
}

// Counts characters, not bytes. For example, 'łą' is four bytes but two characters, so at 10 pt it
// is 2 × 10 × 0.6 = 12 pt wide, or 13.2 pt in bold.
double EstimatedMeasure::Width(std::string_view utf8, double sizePt, bool bold) const {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) NextChar(utf8, at);
  // DejaVu Sans averages a little over half an em a character.
  return static_cast<double>(count) * sizePt * (bold ? 0.66 : 0.6);
}

}  // namespace pelmorant
