// The report as a PDF of A4 pages, drawn with cairo in DejaVu Sans (which
// has every Polish letter; the PDF embeds the glyphs it uses).
//
// A PDF is laid out over the whole document (the pages say "strona N z M"
// and a table's columns are as wide as its widest cell), so this writer
// keeps the operations of the run, which is bounded by the report, and
// draws them at Render. Each table's type is as large as fits the page
// width; when a table fits the portrait width only in type too small to
// read, the report is set on landscape pages. Every page has the file name
// and the report date in its header and its number in the footer; the sketch
// of the points is the last page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_writer.h"

namespace pelmorant {

struct SketchModel;
struct SketchTexts;

struct PdfDocumentInfo {
  std::string fileName;    // the measurement file's name, in the page header
  std::string reportDate;  // the report date, in the page header
  // When the document was made, ISO 8601 ("2026-03-20T10:30:00"), for the
  // document's properties; empty: cairo's clock.
  std::string created;
};

class PdfReportWriter : public ReportWriter {
 public:
  explicit PdfReportWriter(PdfDocumentInfo info) : info_(std::move(info)) {}

  void Line(std::string_view text) override { Add(kLine, text); }
  void EmptyLine() override { Add(kEmptyLine, {}); }
  void Heading(std::string_view text) override { Add(kHeading, text); }
  void Item(std::string_view caption, std::string_view value) override {
    Add(kItem, caption, 0, value);
  }
  void Note(std::string_view caption, std::string_view value) override {
    Add(kNote, caption, 0, value);
  }
  void Title(std::string_view text) override { Add(kTitle, text); }
  void TableStart() override { Add(kTableStart, {}); }
  void RowStart() override { Add(kRowStart, {}); }
  void Cell(std::string_view text, int width) override { Add(kCell, text, width); }
  void RowEnd() override { Add(kRowEnd, {}); }
  void TableEnd() override { Add(kTableEnd, {}); }
  void Placeholder(std::size_t id) override { Add(kHole, {}, static_cast<int>(id)); }
  // Fills the placeholders where they stand.
  void Finish(const std::function<void(std::size_t id)>& fill) override;
  bool Empty() const override { return empty_; }

  // Lays the report out and writes the PDF into `sink`: the sketch as its
  // last page when `sketch` has points, else `noSketch` as the report's last
  // paragraph (when not empty). Throws WriteError when the sink fails, and
  // std::runtime_error when the fonts are missing.
  void Render(ByteSink& sink, const SketchModel& sketch, const SketchTexts& texts,
              std::string_view noSketch);

  // The operations recorded, for the layout.
  enum OpKind : std::uint8_t {
    kLine, kEmptyLine, kHeading, kItem, kNote, kTitle, kTableStart, kRowStart, kCell, kRowEnd,
    kTableEnd, kHole,
  };
  struct Op {
    OpKind kind;
    int number;  // the width of a cell, the id of a placeholder
    std::uint32_t text, textLength, value, valueLength;  // in the text store
  };

 private:
  void Add(OpKind kind, std::string_view text, int number = 0, std::string_view value = {});

  PdfDocumentInfo info_;
  std::string store_;  // the texts of all operations
  std::vector<Op> ops_;
  // The operations of the run end here; the texts of the placeholders
  // follow, each in its range.
  std::size_t runEnd_ = 0;
  struct Fill {
    std::size_t hole, begin, end;  // the hole's operation and its text
  };
  std::vector<Fill> fills_;
  bool finished_ = false;
  bool empty_ = true;
};

}  // namespace pelmorant
