// The fonts of the drawn report forms (PDF, the sketch): DejaVu Sans and
// DejaVu Sans Bold, which hold every Polish letter, read from the files of
// Debian's fonts-dejavu-core through FreeType, for cairo. Text widths are
// measured from the glyph advances without hinting, so a width scales with
// the type size and is the width cairo draws.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

// CMake says whether cairo is built in (PELMORANT_PDF); a build that does not
// say has it.
#ifndef PELMORANT_PDF
#define PELMORANT_PDF 1
#endif

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace pelmorant {

// The fonts of a drawn report, or cairo and FreeType that draw them, are not
// on this system.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Measures text; sizes in points.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Width(std::string_view utf8, double sizePt, bool bold) const = 0;
};

// Where DejaVu Sans is looked for: the fonts folders of the system's data
// folders ($XDG_DATA_DIRS, then /usr/share), in the layouts of Debian and
// other systems. Empty when it is in none.
std::filesystem::path FindDejaVuSans();

class ReportFonts : public TextMeasure {
 public:
  // Loads the fonts; throws FontError saying which file is missing and
  // which package holds it.
  static std::unique_ptr<ReportFonts> Load();
  ~ReportFonts() override;
  ReportFonts(const ReportFonts&) = delete;
  ReportFonts& operator=(const ReportFonts&) = delete;

  cairo_font_face_t* Face(bool bold) const { return bold ? bold_ : regular_; }
  double Width(std::string_view utf8, double sizePt, bool bold) const override;

 private:
  ReportFonts() = default;
  // Advance of one character at 1 pt.
  double Advance(char32_t c, bool bold) const;

  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
  cairo_scaled_font_t* scaledRegular_ = nullptr;
  cairo_scaled_font_t* scaledBold_ = nullptr;
  // Advances at 1 pt of the characters met so far: the Latin ones in a
  // table (negative: not measured yet), the rest in a map.
  static constexpr std::size_t kTable = 0x250;
  mutable std::array<float, kTable> latin_[2];
  mutable std::unordered_map<char32_t, float> other_[2];
};

// Widths estimated from the type size alone, where the fonts are missing:
// an SVG sketch is still drawn, the viewer's font standing in.
class EstimatedMeasure : public TextMeasure {
 public:
  double Width(std::string_view utf8, double sizePt, bool bold) const override;
};

// Decodes the next character of valid or damaged UTF-8 at `at` and moves
// past it; a damaged byte reads as U+FFFD.
char32_t NextChar(std::string_view utf8, std::size_t& at);

}  // namespace pelmorant
