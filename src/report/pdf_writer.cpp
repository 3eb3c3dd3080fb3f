/*
 * Turns the report's recorded operations into an A4 PDF drawn with cairo. Add appends each
 * operation to a flat list, with its texts in one shared string. Finish runs the fill callback
 * once per placeholder and records where the appended operations lie. Render replays the list
 * through BlockBuilder, splicing each placeholder's operations in where it stood, then measures
 * every table to choose its type size and the pages' orientation. PageLayout runs twice: first
 * without a context, only to count pages for the footer, then drawing onto a PDF stream surface.
 * That surface writes through SinkClosure to the ByteSink, and any sink error is rethrown once
 * cairo has finished.
 */
#include "report/pdf_writer.h"


#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <memory>
#include <numbers>
#include <optional>

#include "core/text.h"
#include "lang/lang.h"
#include "report/cairo_functions.h"
#include "report/markup.h"
#include "report/report_fonts.h"
#include "report/sketch.h"

namespace pelmorant {
namespace {

// ---- The document's blocks --------------------------------------------

struct CellText {
  // A view into the writer's store or into the builder's extra deque; it stays valid only while
  // neither is changed.
  std::string_view text;
  int width;  // as the run wrote it; 0 for the free last column
};

struct TableRow {
  // Cells are kept flat per table: a row's cells are cells[first, first + count).
  std::uint32_t first = 0, count = 0;  // cells
  bool line = false;                   // a line across the table (one cell)
};

struct Block {
  enum Kind { kParagraph, kHeading1, kRule, kTitle, kHeading, kNote, kItems, kTable, kGap };
  Kind kind = kParagraph;
  std::string_view text, value;  // a paragraph, a title or heading, a note's caption and value
  std::vector<std::pair<std::string_view, std::string_view>> items;
  // A table; its first row is the header.
  std::string_view title;
  std::vector<CellText> cells;
  std::vector<TableRow> rows;
  // Extra empty-line heights that a kGap block adds, from 0 to 4.
  int gaps = 0;
};

// Turns the operations of the run into blocks, as the HTML page shows
// them: a line underlined by "=" is a heading, a title before a table is
// the table's, a line inside a table is a row across it.
class BlockBuilder {
 public:
  // `extra` is a deque so that adding a string never moves the earlier ones that blocks already
  // view.
  explicit BlockBuilder(std::deque<std::string>& extra) : extra_(extra) {}

  // A normal line is held as pending rather than emitted at once, because the next line may be its
  // underline.
  void Line(std::string_view text) {
    // An empty template line is an empty line: it ends a table too.
    if (text.empty()) {
      EmptyLine();
      return;
    }
    // Example: "Raport" followed by "=====" turns the held "Raport" into a kHeading1 rather than a
    // paragraph. An underline with nothing held becomes a rule.
    if (IsUnderline(text)) {
      if (hasPending_) {
        hasPending_ = false;
        Close();
        Push(Block::kHeading1).text = pending_;
      } else {
        Close();
        Push(Block::kRule);
      }
      return;
    }
    if (table_) {
      LineRow(text);
      return;
    }
    // Close emits the previously held line as a paragraph before this one takes its place.
    Close();
    pending_ = text;
    hasPending_ = true;
  }
  // Only counts the empty line; Close later turns the count into one gap block.
  void EmptyLine() {
    FlushPending();
    items_ = table_ = nullptr;
    ++emptyLines_;
  }
  void Heading(std::string_view text) {
    Close();
    Push(Block::kHeading).text = text;
  }
  // Consecutive items share one kItems block. Any Push resets items_, so an item after another
  // block opens a new list.
  void Item(std::string_view caption, std::string_view value) {
    if (!items_) {
      Close();
      items_ = &Push(Block::kItems);
    }
    items_->items.emplace_back(caption, value);
  }
  void Note(std::string_view caption, std::string_view value) {
    if (table_) {
      // The joined text goes into extra_ because the row keeps only a view of it.
      LineRow(extra_.emplace_back(std::string(caption) + ": " + std::string(value)));
      return;
    }
    Close();
    Block& b = Push(Block::kNote);
    b.text = caption;
    b.value = value;
  }
  // Held until a table starts, where it becomes the table's title. Anything else that calls Close
  // emits it as a kTitle block instead.
  void Title(std::string_view text) {
    Close();
    title_ = text;
    hasTitle_ = true;
  }
  void TableStart() {
    // The flag is cleared before Close so that FlushPending does not also emit the title as its
    // own block.
    const bool titled = hasTitle_;
    hasTitle_ = false;
    Close();
    table_ = &Push(Block::kTable);
    if (titled) table_->title = title_;
  }
  void RowStart() {
    // A row or a cell with no open table opens one.
    if (!table_) TableStart();
    table_->rows.push_back({static_cast<std::uint32_t>(table_->cells.size()), 0, false});
  }
  void Cell(std::string_view text, int width) {
    if (!table_) RowStart();
    table_->cells.push_back({text, width});
    ++table_->rows.back().count;
  }
  void TableEnd() { Close(); }
  // The text of a placeholder ends with its tables; a line of it may still
  // be underlined by the template line after it.
  void EndFill() { items_ = table_ = nullptr; }
  // `closing` is the text shown in place of a missing sketch, when Render passes one.
  void End(std::string_view closing) {
    Close();
    if (!closing.empty()) Push(Block::kParagraph).text = closing;
  }

  std::vector<Block> blocks;

 private:
  // Resetting both pointers here keeps them from dangling after emplace_back reallocates; callers
  // take the new block from the return value.
  Block& Push(Block::Kind kind) {
    Block& b = blocks.emplace_back();
    b.kind = kind;
    // Blocks move as the list grows: nothing keeps pointing into it.
    items_ = table_ = nullptr;
    return b;
  }
  // A row across the table: one cell of width 0 marked as a line, which MeasureTable leaves out of
  // the column widths.
  void LineRow(std::string_view text) {
    table_->rows.push_back({static_cast<std::uint32_t>(table_->cells.size()), 1, true});
    table_->cells.push_back({text, 0});
  }
  void FlushPending() {
    if (hasPending_) {
      hasPending_ = false;
      Push(Block::kParagraph).text = pending_;
    }
    if (hasTitle_) {
      hasTitle_ = false;
      Push(Block::kTitle).text = title_;
    }
  }
  // Example: three empty lines followed by a heading give a kGap block with gaps 2 before the
  // heading. One empty line still gives a gap block, with gaps 0.
  void Close() {
    FlushPending();
    items_ = table_ = nullptr;
    // One empty line parts sections; more leave room (for a stamp).
    constexpr int kMostGaps = 4;
    if (emptyLines_ > 0) Push(Block::kGap).gaps = std::min(emptyLines_ - 1, kMostGaps);
    emptyLines_ = 0;
  }

  std::deque<std::string>& extra_;
  std::string_view pending_, title_;
  bool hasPending_ = false, hasTitle_ = false;
  int emptyLines_ = 0;
  Block* items_ = nullptr;
  Block* table_ = nullptr;
};

// ---- Page layout ------------------------------------------------------

constexpr double kA4Short = 595.276, kA4Long = 841.89;  // points
// All in points; the portrait body is 595.276 - 80 = 515.276 pt wide.
constexpr double kMarginSide = 40, kMarginTop = 52, kMarginBottom = 46;
constexpr double kBodySize = 9, kLineHeight = 12.5;
constexpr double kTableSize = 8;         // the largest table type
constexpr double kPortraitSmallest = 6.5;  // below this a table is set on landscape pages
constexpr double kSmallestSize = 4.5;
// Colours packed as 0xRRGGBB and split by Painter::Colour.
constexpr unsigned kInk = 0x1a1a1a, kMuted = 0x5a6270, kRuleColour = 0xc5cbd3,
                   kHeadColour = 0xeceff3, kZebra = 0xf6f7f9;

// A table's columns at 1 pt type: the widths and whether they hold numbers.
struct TableMeasure {
  std::vector<double> widths;    // text widths at 1 pt, without padding
  std::vector<bool> numeric;     // the column's cells are mostly numbers
  std::size_t columns = 0;
  double naturalWidth = 0;  // at 1 pt, with padding
  // Starts at the largest type; Render lowers it to fit the page.
  double size = kTableSize;
};

// Cell padding, in em of the table's type.
constexpr double kPadLeft = 0.3, kPadRight = 0.6;

// Example with 5 header columns: a width-0 cell at index 2 spans, while one at index 4, the last
// column, does not.
bool Spans(const Block& table, const TableRow& row, std::size_t i, std::size_t columns) {
  return row.line || (table.cells[row.first + i].width == 0 && i + 1 < columns);
}

// Widths are measured at 1 pt so that multiplying by a type size gives points. Row 0 is the header
// and is measured in bold. The column count is that of the widest row that is not a line.
TableMeasure MeasureTable(const Block& table, const TextMeasure& measure) {
  TableMeasure m;
  if (table.rows.empty()) return m;
  for (const TableRow& row : table.rows)
    if (!row.line) m.columns = std::max<std::size_t>(m.columns, row.count);
  m.widths.assign(m.columns, 0);
  std::vector<int> numbers(m.columns, 0), texts(m.columns, 0);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const TableRow& row = table.rows[r];
    if (row.line) continue;
    for (std::size_t i = 0; i < row.count; ++i) {
      // Spanning cells are skipped so that one long free text does not widen its column.
      if (Spans(table, row, i, table.rows[0].count)) continue;
      const std::string_view text = TrimView(table.cells[row.first + i].text);
      m.widths[i] = std::max(m.widths[i], measure.Width(text, 1, r == 0));
      if (r > 0 && !text.empty()) ++(IsNumberText(text) ? numbers[i] : texts[i]);
    }
  }
  m.numeric.resize(m.columns);
  // The first column names the row (a point number is a name).
  for (std::size_t i = 0; i < m.columns; ++i) {
    // Example: 3 number cells against 2 text cells makes the column numeric; an all-empty column
    // is not.
    m.numeric[i] = i > 0 && numbers[i] > 0 && numbers[i] >= texts[i];
    // Padding is in em, so at type size s the table is naturalWidth * s points wide.
    m.naturalWidth += m.widths[i] + kPadLeft + kPadRight;
  }
  return m;
}

// Draws with cairo: text in the report's fonts, lines and fields.
class Painter {
 public:
  Painter(cairo_t* cr, const ReportFonts& fonts) : cr_(cr), fonts_(fonts) {}
  // Example: 0xff8000 gives 1, 128/255 and 0.
  void Colour(unsigned rgb) {
    Cairo().set_source_rgb(cr_, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
  }
  void Text(double x, double y, std::string_view text, double size, bool bold, unsigned rgb) {
    if (text.empty()) return;
    Colour(rgb);
    Cairo().set_font_face(cr_, fonts_.Face(bold));
    Cairo().set_font_size(cr_, size);
    Cairo().move_to(cr_, x, y);
    // Copied because show_text needs a null-terminated string and a view may not end in one.
    buffer_.assign(text);
    Cairo().show_text(cr_, buffer_.c_str());
  }
  void Field(double x, double y, double w, double h, unsigned rgb) {
    Colour(rgb);
    Cairo().rectangle(cr_, x, y, w, h);
    Cairo().fill(cr_);
  }
  void Rule(double x0, double y, double x1, double width, unsigned rgb) {
    Colour(rgb);
    Cairo().set_line_width(cr_, width);
    Cairo().move_to(cr_, x0, y);
    Cairo().line_to(cr_, x1, y);
    Cairo().stroke(cr_);
  }
  cairo_t* Context() const { return cr_; }

 private:
  cairo_t* cr_;
  const ReportFonts& fonts_;
  std::string buffer_;
};

// The sketch drawn with cairo.
class CairoCanvas : public SketchCanvas {
 public:
  CairoCanvas(Painter& painter, const ReportFonts& fonts) : painter_(painter), fonts_(fonts) {}

  void Line(PagePoint from, PagePoint to, SketchStyle style) override {
    cairo_t* cr = painter_.Context();
    Cairo().move_to(cr, from.x, from.y);
    Cairo().line_to(cr, to.x, to.y);
    Paint(style);
  }
  void Polygon(std::span<const PagePoint> corners, SketchStyle style) override {
    cairo_t* cr = painter_.Context();
    for (std::size_t i = 0; i < corners.size(); ++i) {
      if (i == 0)
        Cairo().move_to(cr, corners[i].x, corners[i].y);
      else
        Cairo().line_to(cr, corners[i].x, corners[i].y);
    }
    Cairo().close_path(cr);
    Paint(style);
  }
  void Circle(PagePoint centre, double radius, SketchStyle style) override {
    cairo_t* cr = painter_.Context();
    Cairo().new_sub_path(cr);
    Cairo().arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    Paint(style);
  }
  // The anchor shifts the text left by zero, half or the whole of its width. The angle is negated
  // because cairo's y axis points down, and save/restore undoes the translation and rotation.
  void Text(PagePoint at, std::string_view text, double sizePt, SketchStyle style,
            TextAnchor anchor, double angleDeg) override {
    const SketchLook& look = LookOf(style);
    const double width = fonts_.Width(text, sizePt, look.bold);
    const double shift = anchor == TextAnchor::kStart ? 0 : anchor == TextAnchor::kMiddle ? width / 2 : width;
    cairo_t* cr = painter_.Context();
    Cairo().save(cr);
    Cairo().translate(cr, at.x, at.y);
    Cairo().rotate(cr, -angleDeg * std::numbers::pi / 180);
    painter_.Text(-shift, 0, text, sizePt, look.bold, look.fill);
    Cairo().restore(cr);
  }

 private:
  // fill_preserve keeps the path for the stroke. The dash is reset so later strokes are solid, and
  // new_path clears a path that was neither filled nor stroked.
  void Paint(SketchStyle style) {
    const SketchLook& look = LookOf(style);
    cairo_t* cr = painter_.Context();
    if (look.fill != SketchLook::kNone) {
      painter_.Colour(look.fill);
      if (look.stroke != SketchLook::kNone)
        Cairo().fill_preserve(cr);
      else
        Cairo().fill(cr);
    }
    if (look.stroke != SketchLook::kNone) {
      painter_.Colour(look.stroke);
      Cairo().set_line_width(cr, look.strokeWidth);
      if (look.dash > 0) Cairo().set_dash(cr, &look.dash, 1, 0);
      Cairo().stroke(cr);
      Cairo().set_dash(cr, nullptr, 0, 0);
    }
    Cairo().new_path(cr);
  }

  Painter& painter_;
  const ReportFonts& fonts_;
};

// Lays the blocks out on pages; draws them when given a cairo context, else
// only counts the pages.
class PageLayout {
 public:
  // Holds references only; blocks, tables and fonts must outlive the layout.
  PageLayout(const std::vector<Block>& blocks, const std::vector<TableMeasure>& tables,
             const ReportFonts& fonts, const PdfDocumentInfo& info, bool landscape)
      : blocks_(blocks), tables_(tables), fonts_(fonts), info_(info), landscape_(landscape) {}

  // The report's pages, then the sketch page when `sketch` has points.
  // Returns the number of pages.
  int Run(cairo_t* cr, cairo_surface_t* surface, int totalPages, const SketchModel& sketch,
          const SketchTexts& texts) {
    // page_ is reset so that the drawing run numbers its pages from 1 again; totalPages comes from
    // the counting run.
    cr_ = cr;
    surface_ = surface;
    total_ = totalPages;
    page_ = 0;
    if (cr_) painter_.emplace(cr_, fonts_);
    StartPage(landscape_);
    std::size_t table = 0;
    for (const Block& block : blocks_) {
      if (block.kind == Block::kTable) {
        // Relies on `tables` having one measure per kTable block, in block order, as Render builds
        // it.
        LayTable(block, tables_[table++]);
        continue;
      }
      LayBlock(block);
    }
    EndPage();
    if (!sketch.Empty()) SketchPage(sketch, texts);
    return page_;
  }

 private:
  double Width() const { return landscape_now_ ? kA4Long : kA4Short; }
  double Height() const { return landscape_now_ ? kA4Short : kA4Long; }
  double Left() const { return kMarginSide; }
  double Right() const { return Width() - kMarginSide; }
  double Bottom() const { return Height() - kMarginBottom; }

  // Without a context only the page count and positions advance. Setting the size per page lets
  // the sketch page have its own orientation.
  void StartPage(bool landscape) {
    ++page_;
    landscape_now_ = landscape;
    y_ = kMarginTop;
    if (!cr_) return;
    Cairo().pdf_surface_set_size(surface_, Width(), Height());
    // The header: the file and the report date, over a rule.
    const double base = 30;
    painter_->Text(Left(), base, info_.fileName, 7.5, false, kMuted);
    const std::string date = Msg("msgPdfReportDate", "Data raportu") + ": " + info_.reportDate;
    painter_->Text(Right() - fonts_.Width(date, 7.5, false), base, date, 7.5, false, kMuted);
    painter_->Rule(Left(), base + 5, Right(), 0.5, kRuleColour);
  }

  void EndPage() {
    if (!cr_) return;
    std::string footer = Msg("msgPdfPage", "strona %s z %s");
    // The first "%s" takes the page number and the second the total, e.g. page 2 of 5.
    for (const int n : {page_, total_}) {
      if (const auto at = footer.find("%s"); at != std::string::npos)
        footer.replace(at, 2, std::to_string(n));
    }
    const double width = fonts_.Width(footer, 7.5, false);
    painter_->Text((Width() - width) / 2, Height() - 24, footer, 7.5, false, kMuted);
    Cairo().show_page(cr_);
  }

  void NewPage() {
    EndPage();
    StartPage(landscape_);
  }

  // Room for `height` more on this page, or a new page; a page that has
  // nothing yet takes anything.
  void Need(double height) {
    // The check on y_ keeps a block taller than a whole page from opening empty pages without end.
    if (y_ + height > Bottom() && y_ > kMarginTop) NewPage();
  }

  void Text(double x, double y, std::string_view text, double size, bool bold, unsigned rgb) {
    if (painter_) painter_->Text(x, y, text, size, bold, rgb);
  }

  // Each bookmark points to the current page and height; none are made in the counting run.
  void Outline(std::string_view text) {
    if (!cr_ || text.empty()) return;
    char link[64];
    std::snprintf(link, sizeof link, "page=%d pos=[%g %g]", page_, Left(), y_);
    const std::string name(text);
    Cairo().pdf_surface_add_outline(surface_, CAIRO_PDF_OUTLINE_ROOT, name.c_str(), link,
                                  static_cast<cairo_pdf_outline_flags_t>(0));
  }

  // Lines of `text` that fit `width`, broken at blanks (a word longer than
  // the line at characters).
  std::vector<std::string_view> Wrap(std::string_view text, double size, bool bold, double width) const {
    // Greedy wrapping. NextChar steps over whole UTF-8 characters while the prefix still fits, and
    // the last blank seen is the break point. With no blank, the text breaks at the widest fitting
    // prefix, taking at least one byte so the loop moves on. Blanks opening the next line are
    // dropped. Empty text gives one empty line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
      if (fonts_.Width(text, size, bold) <= width) {
        lines.push_back(text);
        break;
      }
      std::size_t cut = 0, at = 0;
      while (at < text.size()) {
        std::size_t next = at;
        NextChar(text, next);
        if (fonts_.Width(text.substr(0, next), size, bold) > width) break;
        if (text[at] == ' ') cut = at;
        at = next;
      }
      if (cut == 0) cut = std::max<std::size_t>(at, 1);
      lines.push_back(text.substr(0, cut));
      text = text.substr(cut);
      while (text.starts_with(' ')) text.remove_prefix(1);
    }
    if (lines.empty()) lines.push_back({});
    return lines;
  }

  void LayBlock(const Block& b) {
    const double width = Right() - Left();
    switch (b.kind) {
      case Block::kParagraph:
        for (const std::string_view line : Wrap(b.text, kBodySize, false, width)) {
          Need(kLineHeight);
          Text(Left(), y_ + 9.5, line, kBodySize, false, kInk);
          y_ += kLineHeight;
        }
        break;
      case Block::kHeading1:
        // Asks for 40 pt, more than one heading line takes (4 + 19 + 6), so a heading near the
        // bottom moves to the next page together with what follows it.
        Need(40);
        y_ += 4;
        Outline(b.text);
        for (const std::string_view line : Wrap(b.text, 14, true, width)) {
          Text(Left(), y_ + 14, line, 14, true, kInk);
          y_ += 19;
        }
        y_ += 6;
        break;
      case Block::kRule:
        Need(8);
        if (painter_) painter_->Rule(Left(), y_ + 4, Right(), 0.5, kRuleColour);
        y_ += 8;
        break;
      case Block::kTitle:
        // 14 + 3 × 12.5 = 51.5 pt: the title together with a few lines after it.
        Need(14 + 3 * kLineHeight);
        y_ += 6;
        Outline(b.text);
        Text(Left(), y_ + 10.5, b.text, 10, true, kInk);
        y_ += 15;
        break;
      case Block::kHeading:
        Need(13 + 2 * kLineHeight);
        y_ += 4;
        Text(Left(), y_ + 10, b.text, 9.5, true, kInk);
        y_ += 14;
        break;
      case Block::kNote: {
        Need(kLineHeight);
        const std::string caption = std::string(b.text) + ":";
        Text(Left(), y_ + 9.5, caption, kBodySize, false, kMuted);
        const double x = Left() + fonts_.Width(caption, kBodySize, false) + 4;
        for (const std::string_view line : Wrap(b.value, kBodySize, false, Right() - x)) {
          Need(kLineHeight);
          Text(x, y_ + 9.5, line, kBodySize, false, kInk);
          y_ += kLineHeight;
        }
        break;
      }
      case Block::kItems: {
        double captions = 0;
        for (const auto& [caption, value] : b.items)
          captions = std::max(captions, fonts_.Width(caption, kBodySize, false));
        // Values start after the widest caption plus 12 pt, but at most half the body width in.
        // Example: a widest caption of 80 pt puts values at Left + 12 + 92.
        const double indent = 12, x = Left() + indent + std::min(captions + 12, width / 2);
        for (const auto& [caption, value] : b.items) {
          Need(kLineHeight);
          Text(Left() + indent, y_ + 9.5, caption, kBodySize, false, kMuted);
          for (const std::string_view line : Wrap(value, kBodySize, false, Right() - x)) {
            Need(kLineHeight);
            Text(x, y_ + 9.5, line, kBodySize, false, kInk);
            y_ += kLineHeight;
          }
        }
        y_ += 2;
        break;
      }
      // One empty line adds 3 pt; three empty lines give gaps 2, so 3 + 25 = 28 pt.
      case Block::kGap: y_ += 3 + b.gaps * kLineHeight; break;
      case Block::kTable: break;
    }
  }

  // x holds columns + 1 edges, scaled from the 1 pt widths by the table's type size.
  void LayTable(const Block& t, const TableMeasure& m) {
    if (t.rows.empty()) return;
    const double size = m.size;
    const double rowHeight = size * 1.6;
    // The columns, laid from the left margin.
    std::vector<double> x(m.columns + 1, Left());
    for (std::size_t i = 0; i < m.columns; ++i)
      x[i + 1] = x[i] + (m.widths[i] + kPadLeft + kPadRight) * size;
    // At least 1 pt wide, so the rules of a table with no measured columns still have a length.
    const double right = std::max(x.back(), Left() + 1);

    // The title, the header and the first row go on one page.
    const double titleHeight = t.title.empty() ? 0 : 21;
    // Room for the title, the header and one body row; at 8 pt a row is 12.8 pt tall.
    const auto rows = static_cast<double>(std::min<std::size_t>(t.rows.size(), 2));
    Need(titleHeight + rowHeight * rows + 6);
    y_ += 4;
    if (!t.title.empty()) {
      y_ += 2;
      Outline(t.title);
      Text(Left(), y_ + 10.5, t.title, 10, true, kInk);
      y_ += 15;
    }
    const auto drawRow = [&](const TableRow& row, bool header, bool zebra) {
      if (painter_ && (header || zebra))
        painter_->Field(Left(), y_, right - Left(), rowHeight, header ? kHeadColour : kZebra);
      const double baseline = y_ + rowHeight * 0.7;
      if (row.line) {
        Text(x[0] + kPadLeft * size, baseline, TrimView(t.cells[row.first].text), size, false, kMuted);
      } else {
        for (std::size_t i = 0; i < row.count && i < m.columns; ++i) {
          const std::string_view text = TrimView(t.cells[row.first + i].text);
          if (text.empty()) continue;
          // Header cells follow their column's verdict. A body cell is right-aligned by its own
          // text, except in the first column, which names the row.
          const bool numeric = header ? m.numeric[i] : i > 0 && IsNumberText(text);
          double at = x[i] + kPadLeft * size;
          // A spanning cell reaches beyond x[i + 1], so it stays left-aligned.
          if (numeric && !Spans(t, row, i, t.rows[0].count))
            at = x[i + 1] - kPadRight * size - fonts_.Width(text, size, header);
          Text(at, baseline, text, size, header, kInk);
        }
      }
      if (header && painter_) painter_->Rule(Left(), y_ + rowHeight, right, 0.6, kRuleColour);
      y_ += rowHeight;
    };
    drawRow(t.rows[0], true, false);
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
      // Body rows move to a new page one at a time, and the header is repeated at the top of each
      // new page.
      if (y_ + rowHeight > Bottom()) {
        NewPage();
        drawRow(t.rows[0], true, false);  // the header again
      }
      // Shading goes on even body rows: rows 2, 4 and so on.
      drawRow(t.rows[r], false, r % 2 == 0);
    }
    if (painter_) painter_->Rule(Left(), y_, right, 0.4, kRuleColour);
    y_ += 8;
  }

  void SketchPage(const SketchModel& sketch, const SketchTexts& texts) {
    // The page turned as the work area is shaped.
    const double aspect = SketchHeightFor(sketch, 1);
    StartPage(aspect < 0.95);
    const std::string& title = texts.title;
    Outline(title);
    Text(Left(), y_ + 11, title, 11, true, kInk);
    y_ += 20;
    if (cr_) {
      CairoCanvas canvas(*painter_, fonts_);
      Cairo().save(cr_);
      Cairo().translate(cr_, Left(), y_);
      DrawSketch(sketch, texts, fonts_, canvas, Right() - Left(), Bottom() - y_);
      Cairo().restore(cr_);
    }
    EndPage();
  }

  const std::vector<Block>& blocks_;
  const std::vector<TableMeasure>& tables_;
  const ReportFonts& fonts_;
  const PdfDocumentInfo& info_;
  bool landscape_;
  bool landscape_now_ = false;
  cairo_t* cr_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  std::optional<Painter> painter_;
  int page_ = 0, total_ = 0;
  double y_ = 0;
};

// The PDF goes to the sink as cairo writes it, in blocks (cairo writes a
// few bytes at a time); a failed write stops cairo and is thrown again
// afterwards.
struct SinkClosure {
  ByteSink& sink;
  std::string block;
  std::exception_ptr error;

  // Bytes collect up to 64 KiB before each write to the sink.
  static constexpr std::size_t kBlock = 1 << 16;
  void Flush() {
    // After a failed write, later blocks are dropped; the block is cleared either way.
    if (block.empty() || error) return;
    try {
      sink.Write(block);
    } catch (...) {
      error = std::current_exception();
    }
    block.clear();
  }
};

// The write callback of the cairo stream. The sink's exception is caught in Flush so it does not
// unwind through cairo, and returning a write error makes cairo stop.
cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* c = static_cast<SinkClosure*>(closure);
  c->block.append(reinterpret_cast<const char*>(data), length);
  if (c->block.size() >= SinkClosure::kBlock) c->Flush();
  return c->error ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

}  // namespace

void PdfReportWriter::Add(OpKind kind, std::string_view text, int number, std::string_view value) {
  // Table structure alone does not count as content; any other operation marks the report as not
  // empty.
  if (kind != kTableStart && kind != kRowStart && kind != kCell && kind != kTableEnd) empty_ = false;
  const auto at = static_cast<std::uint32_t>(store_.size());
  // Text and value sit side by side in store_, and the operation keeps their 32-bit offsets and
  // lengths.
  store_.append(text);
  store_.append(value);
  ops_.push_back({kind, number, at, static_cast<std::uint32_t>(text.size()),
                  static_cast<std::uint32_t>(at + text.size()),
                  static_cast<std::uint32_t>(value.size())});
}

void PdfReportWriter::Finish(const std::function<void(std::size_t id)>& fill) {
  if (finished_) return;
  finished_ = true;
  // runEnd_ marks the end of the run's own operations. Fill operations are appended after it, so a
  // placeholder inside a fill is never expanded.
  runEnd_ = ops_.size();
  for (std::size_t i = 0; i < runEnd_; ++i) {
    if (ops_[i].kind != kHole) continue;
    const std::size_t begin = ops_.size();
    fill(static_cast<std::size_t>(ops_[i].number));
    fills_.push_back({i, begin, ops_.size()});
  }
}

void PdfReportWriter::Render(ByteSink& sink, const SketchModel& sketch, const SketchTexts& texts,
                             std::string_view noSketch) {
  // Without Finish, every operation belongs to the run and placeholders replay as nothing.
  if (!finished_) runEnd_ = ops_.size();
  const std::unique_ptr<ReportFonts> fonts = ReportFonts::Load();

  // The blocks, the texts of the placeholders where they stand.
  std::deque<std::string> extra;
  BlockBuilder builder(extra);
  const auto view = [&](std::uint32_t at, std::uint32_t length) {
    return std::string_view(store_).substr(at, length);
  };
  const auto replay = [&](const Op& op) {
    const std::string_view text = view(op.text, op.textLength), value = view(op.value, op.valueLength);
    switch (op.kind) {
      case kLine: builder.Line(text); break;
      case kEmptyLine: builder.EmptyLine(); break;
      case kHeading: builder.Heading(text); break;
      case kItem: builder.Item(text, value); break;
      case kNote: builder.Note(text, value); break;
      case kTitle: builder.Title(text); break;
      case kTableStart: builder.TableStart(); break;
      case kRowStart: builder.RowStart(); break;
      case kCell: builder.Cell(text, op.number); break;
      case kRowEnd: break;
      case kTableEnd: builder.TableEnd(); break;
      case kHole: break;
    }
  };
  std::size_t fill = 0;
  for (std::size_t i = 0; i < runEnd_; ++i) {
    // Finish recorded fills_ in ascending hole order, so one running index is enough to match
    // them.
    if (ops_[i].kind == kHole && fill < fills_.size() && fills_[fill].hole == i) {
      for (std::size_t j = fills_[fill].begin; j < fills_[fill].end; ++j) replay(ops_[j]);
      // Closes the fill's open table or list so that the template's next lines do not join it; a
      // held line survives and can still be underlined.
      builder.EndFill();
      ++fill;
      continue;
    }
    replay(ops_[i]);
  }
  builder.End(sketch.Empty() ? noSketch : std::string_view());
  const std::vector<Block>& blocks = builder.blocks;

  // Each table in the largest type that fits the page width; the report on
  // landscape pages when a table fits the portrait width only in type too
  // small.
  std::vector<TableMeasure> tables;
  bool landscape = false;
  const double portraitWidth = kA4Short - 2 * kMarginSide, landscapeWidth = kA4Long - 2 * kMarginSide;
  for (const Block& b : blocks) {
    if (b.kind != Block::kTable) continue;
    tables.push_back(MeasureTable(b, *fonts));
    const double natural = tables.back().naturalWidth;
    // Example: a natural width of 100 em fits 515.276 pt only at 5.15 pt type, below 6.5, so the
    // whole report turns landscape.
    if (natural > 0 && portraitWidth / natural < kPortraitSmallest) landscape = true;
  }
  const double width = landscape ? landscapeWidth : portraitWidth;
  for (TableMeasure& t : tables)
    if (t.naturalWidth > 0) t.size = std::clamp(width / t.naturalWidth, kSmallestSize, kTableSize);

  PageLayout layout(blocks, tables, *fonts, info_, landscape);
  // The counting pass: no context, so nothing is drawn, only the total number of pages is found.
  const int pages = layout.Run(nullptr, nullptr, 0, sketch, texts);

  SinkClosure closure{sink, {}, nullptr};
  // The initial page size; StartPage sets each page's own size.
  cairo_surface_t* surface = Cairo().pdf_surface_create_for_stream(
      WriteToSink, &closure, landscape ? kA4Long : kA4Short, landscape ? kA4Short : kA4Long);
  Cairo().pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, info_.fileName.c_str());
  Cairo().pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Pelmorant");
  if (!info_.created.empty()) {
    Cairo().pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                     info_.created.c_str());
    Cairo().pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, info_.created.c_str());
  }
  cairo_t* cr = Cairo().create(surface);
  cairo_font_options_t* options = Cairo().font_options_create();
  // Metrics are left unhinted so glyph advances are not rounded at fractional sizes such as 4.5
  // pt.
  Cairo().font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  Cairo().font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  Cairo().set_font_options(cr, options);
  Cairo().font_options_destroy(options);
  layout.Run(cr, surface, pages, sketch, texts);
  Cairo().destroy(cr);
  // Finishing writes the rest of the PDF through WriteToSink; the status is read before the
  // surface is destroyed.
  Cairo().surface_finish(surface);
  const cairo_status_t status = Cairo().surface_status(surface);
  Cairo().surface_destroy(surface);
  // Writes the last partial block. A sink error is rethrown before cairo's own status is checked.
  closure.Flush();
  if (closure.error) std::rethrow_exception(closure.error);
  if (status != CAIRO_STATUS_SUCCESS)
    throw WriteError(std::string("Cannot make the PDF report: ") +
                     Cairo().status_to_string(status));
}

}  // namespace pelmorant
