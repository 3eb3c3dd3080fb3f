#include "report/html_writer.h"

#include <algorithm>

#include <cstdio>

#include "core/text.h"
#include "lang/lang.h"
#include "report/markup.h"

namespace pelmorant {
namespace {

// On screen a page of moderate width whose wide tables scroll; in print A4
// portrait, tables not split inside a row, a title kept with its table, the
// header row repeated on each page, wide tables in smaller type and the
// widest on landscape pages of their own, the sketch on a page of its own.
constexpr std::string_view kStyleSheet = R"(
:root{--ink:#1a1a1a;--muted:#5a6270;--rule:#c5cbd3;--head:#eceff3;--zebra:#f6f7f9}
body{font-family:"DejaVu Sans",Verdana,Arial,sans-serif;font-size:10pt;line-height:1.35;color:var(--ink);margin:1.5em auto;padding:0 1.5em;max-width:84em}
h1{font-size:15pt;margin:.6em 0 .8em}
h2{font-size:10.5pt;margin:1.3em 0 .35em}
h3{font-size:10pt;margin:1.1em 0 .25em}
p{margin:.1em 0;white-space:pre-wrap}
p.note .k,table.items th{color:var(--muted);font-weight:normal}
table.items{border-collapse:collapse;margin:.1em 0 .4em 1em}
table.items th{text-align:left;padding:0 1em 0 0}
table.items td{padding:0}
hr{border:0;border-top:1px solid var(--rule);margin:.3em 0}
.gap{height:1.2em}
section.t{margin:1em 0}
section.t h2{margin-top:0}
.scroll{overflow-x:auto}
table.data{border-collapse:collapse;font-size:9pt;margin:.2em 0 .6em}
table.data th{background:var(--head);text-align:left;font-weight:bold;border-bottom:1px solid var(--rule)}
table.data th,table.data td{padding:.12em .9em .12em .3em;white-space:nowrap;vertical-align:top}
table.data tbody tr:nth-child(even){background:var(--zebra)}
table.data .n{text-align:right;font-variant-numeric:tabular-nums}
table.data tr.line td{white-space:pre-wrap;font-style:italic;color:var(--muted)}
section.sketch{margin:2em 0}
section.sketch svg{max-width:100%;height:auto;border:0}
p.no-sketch{color:var(--muted)}
@page{size:A4;margin:16mm 12mm 15mm;@top-left{font:7pt sans-serif;color:#5a6270}@top-right{font:7pt sans-serif;color:#5a6270}@bottom-center{font:7pt sans-serif;color:#5a6270}}
@page wide{size:A4 landscape;margin:14mm 12mm 13mm}
@media print{
body{margin:0;padding:0;max-width:none;font-size:8.5pt}
h1{font-size:13pt}
.scroll{overflow:visible}
table.data{font-size:7pt}
section.wide table.data{font-size:6pt}
section.wider{page:wide}
section.wider table.data{font-size:6pt}
table.data thead{display:table-header-group}
table.data tr{break-inside:avoid}
h1,h2,h3{break-after:avoid}
section.t h2{break-after:avoid}
section.sketch{break-before:page}
section.sketch svg{width:100%;max-height:245mm}
}
)";

// Text inside a CSS string ("..."): quotes and backslashes escaped, and
// the < of a closing tag, which would end the style sheet.
void AppendCssString(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '"' || c == '\\' || c == '<') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%x ", static_cast<unsigned char>(c));
      out += escape;
    } else if (c == '\n' || c == '\r') {
      out += ' ';
    } else {
      out += c;
    }
  }
}

// Text-report widths above these (characters) make a wide and a widest table.
constexpr int kWideTable = 110;
constexpr int kWidestTable = 150;

}  // namespace

void HtmlReportWriter::HeldRow::Add(std::string_view text, int width) {
  if (count == cells.size()) cells.emplace_back();
  cells[count].text.assign(text);
  cells[count].width = width;
  ++count;
}

HtmlReportWriter::HtmlReportWriter(ByteSink& sink, bool spoolInMemory,
                                   const HtmlDocumentInfo& info)
    : out_(sink, TextEncoding::kUtf8, spoolInMemory), html_(out_.Buffer()) {
  html_ += "<!DOCTYPE html>\n<html lang=\"";
  AppendEscaped(html_, info.language);
  html_ += "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  AppendEscaped(html_, info.fileName);
  html_ += "</title>\n<style>";
  html_ += kStyleSheet;
  // Printed pages: the file and the report date in the header, the page's
  // number in the footer, as in the PDF report.
  std::string page = Msg("msgPdfPage", "strona %s z %s");
  std::string footer = "\"";
  for (const char* counter : {"page", "pages"}) {
    const auto at = page.find("%s");
    if (at == std::string::npos) break;
    AppendCssString(footer, page.substr(0, at));
    footer += "\" counter(";
    footer += counter;
    footer += ") \"";
    page.erase(0, at + 2);
  }
  AppendCssString(footer, page);
  footer += '"';
  html_ += "@page{@top-left{content:\"";
  AppendCssString(html_, info.fileName);
  html_ += "\"}@top-right{content:\"";
  AppendCssString(html_, Msg("msgPdfReportDate", "Data raportu") + ": " + info.reportDate);
  html_ += "\"}@bottom-center{content:";
  html_ += footer;
  html_ += "}}\n</style>\n</head>\n<body>\n<main>\n";
}

// Whatever comes now ends the line waiting for an underline and a run of
// empty lines.
void HtmlReportWriter::BeforeContent() {
  lastWasHole_ = false;
  empty_ = false;
}

void HtmlReportWriter::FlushPending(bool& pending, std::string_view text, std::string_view tag) {
  if (!pending) return;
  pending = false;
  html_ += '<';
  html_ += tag;
  html_ += '>';
  AppendEscaped(html_, text);
  html_ += "</";
  html_ += tag;
  html_ += ">\n";
  Written();
}

void HtmlReportWriter::FlushPendingLine() { FlushPending(hasPendingLine_, pendingLine_, "p"); }

void HtmlReportWriter::FlushPendingTitle() { FlushPending(hasPendingTitle_, pendingTitle_, "h2"); }

// Ends the waiting line and title, a list of items and a table.
void HtmlReportWriter::CloseOpen() {
  FlushPendingLine();
  FlushPendingTitle();
  if (itemsOpen_) {
    html_ += "</table>\n";
    itemsOpen_ = false;
  }
  CloseTable();
}

// Ends what is open: the waiting line and title, a list of items, a table;
// empty lines before the next content leave a gap.
void HtmlReportWriter::CloseBlocks() {
  CloseOpen();
  // One empty line separates sections, which the style sheet spaces; more
  // leave room (for a stamp under "Firma:").
  constexpr std::size_t kMostGaps = 4;
  for (std::size_t i = 1; i < std::min(emptyLines_, kMostGaps + 1); ++i) html_ += "<div class=\"gap\"></div>\n";
  emptyLines_ = 0;
  Written();
}

void HtmlReportWriter::Line(std::string_view text) {
  // An empty template line is an empty line: it ends a table too.
  if (text.empty()) {
    EmptyLine();
    return;
  }
  if (IsUnderline(text)) {
    if (hasPendingLine_) {
      hasPendingLine_ = false;
      html_ += "<h1>";
      AppendEscaped(html_, pendingLine_);
      html_ += "</h1>\n";
      Written();
      BeforeContent();
      return;
    }
    if (lastWasHole_) {
      // The line of the placeholder just before is the heading.
      headingHoles_.push_back(lastHole_);
      lastWasHole_ = false;
      return;
    }
    CloseBlocks();
    BeforeContent();
    html_ += "<hr>\n";
    return;
  }
  if (table_ != TableState::kNone) {
    BeforeContent();
    WriteSpanningRow(text);
    return;
  }
  CloseBlocks();
  BeforeContent();
  if (fillingHeading_) {
    html_ += "<h1>";
    AppendEscaped(html_, text);
    html_ += "</h1>\n";
    Written();
    return;
  }
  pendingLine_.assign(text);
  hasPendingLine_ = true;
}

void HtmlReportWriter::EmptyLine() {
  CloseOpen();
  BeforeContent();
  ++emptyLines_;
}

void HtmlReportWriter::Heading(std::string_view text) {
  CloseBlocks();
  BeforeContent();
  html_ += "<h3>";
  AppendEscaped(html_, text);
  html_ += "</h3>\n";
  Written();
}

void HtmlReportWriter::Item(std::string_view caption, std::string_view value) {
  if (!itemsOpen_) {
    CloseBlocks();
    html_ += "<table class=\"items\">\n";
    itemsOpen_ = true;
  }
  BeforeContent();
  html_ += "<tr><th>";
  AppendEscaped(html_, caption);
  html_ += "</th><td>";
  AppendEscaped(html_, value);
  html_ += "</td></tr>\n";
  Written();
}

void HtmlReportWriter::Note(std::string_view caption, std::string_view value) {
  BeforeContent();
  if (table_ != TableState::kNone) {
    std::string text(caption);
    text.append(": ").append(value);
    WriteSpanningRow(text);
    return;
  }
  CloseBlocks();
  html_ += "<p class=\"note\"><span class=\"k\">";
  AppendEscaped(html_, caption);
  html_ += ":</span> ";
  AppendEscaped(html_, value);
  html_ += "</p>\n";
  Written();
}

void HtmlReportWriter::Title(std::string_view text) {
  CloseBlocks();
  BeforeContent();
  pendingTitle_.assign(text);
  hasPendingTitle_ = true;
}

void HtmlReportWriter::TableStart() {
  // The title just before belongs to this table.
  const bool titled = hasPendingTitle_ && !hasPendingLine_ && !itemsOpen_ &&
                      table_ == TableState::kNone && emptyLines_ == 0;
  if (titled) hasPendingTitle_ = false;
  CloseBlocks();
  lastWasHole_ = false;
  titledTable_ = titled;
  table_ = TableState::kHeader;
  header_.count = firstRow_.count = 0;
  columns_ = 0;
}

void HtmlReportWriter::RowStart() {
  // A row without a table starts one.
  if (table_ == TableState::kNone) TableStart();
  BeforeContent();
  cellIndex_ = 0;
  if (table_ == TableState::kBody) html_ += "<tr>";
}

void HtmlReportWriter::Cell(std::string_view text, int width) {
  switch (table_) {
    case TableState::kNone:
    case TableState::kHeader: header_.Add(text, width); break;
    case TableState::kFirstRow: firstRow_.Add(text, width); break;
    case TableState::kBody:
      WriteCell(text, width, cellIndex_, false, cellIndex_ > 0 && IsNumberText(text));
      break;
  }
  ++cellIndex_;
}

void HtmlReportWriter::RowEnd() {
  BeforeContent();
  switch (table_) {
    case TableState::kNone:
    case TableState::kHeader: table_ = TableState::kFirstRow; break;
    case TableState::kFirstRow: WriteHeldRows(); break;
    case TableState::kBody:
      html_ += "</tr>\n";
      Written();
      break;
  }
}

void HtmlReportWriter::TableEnd() {
  if (table_ != TableState::kNone) CloseBlocks();
}

void HtmlReportWriter::OpenTable() {
  // The table's width in the text report sets its type size in print.
  int width = 0;
  for (std::size_t i = 0; i < header_.count; ++i) {
    const HeldCell& c = header_.cells[i];
    width += c.width != 0 ? std::abs(c.width) : static_cast<int>(CharCount(c.text)) + 1;
  }
  html_ += width > kWidestTable ? "<section class=\"t wider\">\n"
           : width > kWideTable ? "<section class=\"t wide\">\n"
                                : "<section class=\"t\">\n";
  if (titledTable_) {
    html_ += "<h2>";
    AppendEscaped(html_, pendingTitle_);
    html_ += "</h2>\n";
  }
  html_ += "<div class=\"scroll\"><table class=\"data\">\n";
  columns_ = header_.count;
}

// The header row and the first row under it: a header cell over a number
// is aligned as the number.
void HtmlReportWriter::WriteHeldRows() {
  OpenTable();
  if (header_.count > 0) {
    html_ += "<thead><tr>";
    for (std::size_t i = 0; i < header_.count; ++i) {
      const bool numeric = i > 0 && i < firstRow_.count && IsNumberText(firstRow_.cells[i].text);
      WriteCell(header_.cells[i].text, header_.cells[i].width, i, true, numeric);
    }
    html_ += "</tr></thead>\n";
  }
  html_ += "<tbody>\n";
  table_ = TableState::kBody;
  if (firstRow_.count > 0) {
    html_ += "<tr>";
    for (std::size_t i = 0; i < firstRow_.count; ++i)
      WriteCell(firstRow_.cells[i].text, firstRow_.cells[i].width, i, false,
                i > 0 && IsNumberText(firstRow_.cells[i].text));
    html_ += "</tr>\n";
  }
  header_.count = firstRow_.count = 0;
  Written();
}

void HtmlReportWriter::WriteCell(std::string_view text, int width, std::size_t index, bool header,
                                 bool numeric) {
  html_ += header ? "<th" : "<td";
  if (numeric) html_ += " class=\"n\"";
  // The free text of the last column spans the columns it stands under.
  if (width == 0 && index + 1 < columns_) {
    html_ += " colspan=\"";
    html_ += std::to_string(columns_ - index);
    html_ += '"';
  }
  html_ += '>';
  AppendEscaped(html_, TrimView(text));
  html_ += header ? "</th>" : "</td>";
}

// A line written inside a table: a row across it.
void HtmlReportWriter::WriteSpanningRow(std::string_view text) {
  if (table_ != TableState::kBody) {
    // Rows held back go first (a header alone, or a header and a row).
    if (table_ == TableState::kHeader) table_ = TableState::kFirstRow;
    WriteHeldRows();
  }
  html_ += "<tr class=\"line\"><td colspan=\"";
  html_ += std::to_string(std::max<std::size_t>(columns_, 1));
  html_ += "\">";
  AppendEscaped(html_, TrimView(text));
  html_ += "</td></tr>\n";
  Written();
}

void HtmlReportWriter::CloseTable() {
  if (table_ == TableState::kNone) return;
  if (table_ != TableState::kBody) WriteHeldRows();
  html_ += "</tbody></table></div>\n</section>\n";
  table_ = TableState::kNone;
  titledTable_ = false;
  Written();
}

void HtmlReportWriter::Placeholder(std::size_t id) {
  CloseBlocks();
  out_.Hole(id);
  empty_ = false;
  lastWasHole_ = true;
  lastHole_ = id;
}

void HtmlReportWriter::Finish(const std::function<void(std::size_t id)>& fill) {
  CloseBlocks();
  out_.Finish([&](std::size_t id) {
    fillingHeading_ =
        std::find(headingHoles_.begin(), headingHoles_.end(), id) != headingHoles_.end();
    fill(id);
    CloseBlocks();
    fillingHeading_ = false;
  });
}

void HtmlReportWriter::Close(std::string_view title, std::string_view svg,
                             std::string_view noSketch) {
  CloseBlocks();
  html_ += "</main>\n<section class=\"sketch\">\n<h2>";
  AppendEscaped(html_, title);
  html_ += "</h2>\n";
  if (svg.empty()) {
    html_ += "<p class=\"no-sketch\">";
    AppendEscaped(html_, noSketch);
    html_ += "</p>\n";
  } else {
    html_ += svg;
  }
  html_ += "</section>\n</body>\n</html>\n";
  out_.Flush();
}

}  // namespace pelmorant
