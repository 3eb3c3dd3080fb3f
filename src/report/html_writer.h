// The report as one self-contained HTML page: the style sheet inline, no
// external resources, UTF-8. Template lines are paragraphs (a line
// underlined by a line of "=" is the page's heading), table titles are
// headings kept with their tables, tables have header cells and right-
// aligned numbers, and a print style sheet lays the page out on A4.
//
// The page is streamed like the text report: a table's header row waits
// only for the first row under it (whose numbers set the header's
// alignment), so memory does not grow with the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/report_writer.h"
#include "report/streamed_output.h"

namespace pelmorant {

struct HtmlDocumentInfo {
  std::string fileName;    // the measurement file's name: the page's title
  std::string reportDate;  // with the file name in the header of printed pages
  std::string language = "pl";  // the page's language tag
};

class HtmlReportWriter : public ReportWriter {
 public:
  // The text after a placeholder waits in memory with `spoolInMemory`, else
  // in an unnamed temporary file.
  HtmlReportWriter(ByteSink& sink, bool spoolInMemory, const HtmlDocumentInfo& info);

  void Line(std::string_view text) override;
  void EmptyLine() override;
  void Heading(std::string_view text) override;
  void Item(std::string_view caption, std::string_view value) override;
  void Note(std::string_view caption, std::string_view value) override;
  void Title(std::string_view text) override;
  void TableStart() override;
  void RowStart() override;
  void Cell(std::string_view text, int width) override;
  void RowEnd() override;
  void TableEnd() override;
  void Placeholder(std::size_t id) override;
  // Fills the placeholders and writes out the body; the page stays open
  // for Close.
  void Finish(const std::function<void(std::size_t id)>& fill) override;
  bool Empty() const override { return empty_; }

  // Ends the page with the section of the sketch of the points: its title,
  // then the drawing (an <svg> element) or, without one, why there is none.
  void Close(std::string_view title, std::string_view svg, std::string_view noSketch);

 private:
  enum class TableState { kNone, kHeader, kFirstRow, kBody };
  struct HeldCell {
    std::string text;
    int width = 0;
  };
  // A row held back: the header, and the first row under it.
  struct HeldRow {
    std::vector<HeldCell> cells;
    std::size_t count = 0;
    void Add(std::string_view text, int width);
  };

  void Written() { out_.Written(); }
  void BeforeContent();
  void CloseOpen();
  void CloseBlocks();
  // Writes a waiting text as an element `tag` when `pending`, and clears it.
  void FlushPending(bool& pending, std::string_view text, std::string_view tag);
  void FlushPendingLine();
  void FlushPendingTitle();
  void CloseTable();
  void OpenTable();
  void WriteHeldRows();
  void WriteCell(std::string_view text, int width, std::size_t index, bool header, bool numeric);
  void WriteSpanningRow(std::string_view text);

  StreamedOutput out_;
  std::string& html_;  // out_'s buffer
  bool empty_ = true;

  // The last template line, until it is known whether a line of "=" under
  // it makes it the heading.
  std::string pendingLine_;
  bool hasPendingLine_ = false;
  // A table's title, written with its table.
  std::string pendingTitle_;
  bool hasPendingTitle_ = false;
  bool titledTable_ = false;
  std::size_t emptyLines_ = 0;
  bool itemsOpen_ = false;

  TableState table_ = TableState::kNone;
  HeldRow header_, firstRow_;
  std::size_t columns_ = 0;     // cells of the header row
  std::size_t cellIndex_ = 0;   // of the row being written

  // A placeholder line underlined by "=" is a heading too: its holes.
  bool lastWasHole_ = false;
  std::size_t lastHole_ = 0;
  std::vector<std::size_t> headingHoles_;
  bool fillingHeading_ = false;
};

}  // namespace pelmorant
