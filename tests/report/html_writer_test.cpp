// The HTML form of the report: what each writer operation becomes, the
// placeholders filled where they stand, and the page streamed as it is
// written.
#include "report/html_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmorant {
namespace {

// The page of the operations `write` makes, between <main> and </main>.
template <typename F>
std::string Body(F&& write, const std::function<void(HtmlReportWriter&, std::size_t)>& fill = {}) {
  std::string page;
  StringSink sink(page);
  // The first and last strings of the triple reappear as the page's <title> and its lang
  // attribute, both checked below.
  HtmlReportWriter html(sink, true, {"job.raw", "20.03.2026", "pl"});
  write(html);
  // Finish calls back once per placeholder id. fill defaults to an empty std::function, and
  // calling an empty one throws std::bad_function_call, so it is tested first.
  html.Finish([&](std::size_t id) {
    if (fill) fill(html, id);
  });
  // The page must end with a section after </main>, then body and html closed, as the next checks
  // require.
  html.Close("Szkic pomiarowy", "", "brak");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">"));
  EXPECT_NE(page.find("<title>job.raw</title>"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</section>\n</body>\n</html>\n"));
  // 7 is the length of "<main>\n", so the slice starts just after that tag and stops before
  // "</main>".
  const std::size_t begin = page.find("<main>\n") + 7, end = page.find("</main>");
  return page.substr(begin, end - begin);
}

TEST(HtmlReportWriter, TemplateLinesHeadingsNotesAndItems) {
  const std::string body = Body([](ReportWriter& out) {
    out.Line("Data: 20.03.2026");
    out.Line("Firma:");
    // In the expected page three empty lines give only two gap divs, and the empty lines after the
    // heading and the note give none.
    for (int i = 0; i < 3; ++i) out.EmptyLine();
    out.Line("RAPORT Z POMIARÓW GNSS");
    // A line of "=" under a line turns that line into an <h1> and writes nothing of its own.
    out.Line("======================");
    out.EmptyLine();
    out.Note("Nazwa projektu", "A<B & C");
    out.EmptyLine();
    out.Heading("Odbiornik GPS");
    out.Item("Typ odbiornika", "Trimble R10");
    out.Item("Wysokość anteny", "2.000");
    out.EmptyLine();
    // The items table is closed before the <hr> that this line of dashes becomes.
    out.Line("----");
  });
  EXPECT_EQ(body,
            "<p>Data: 20.03.2026</p>\n"
            "<p>Firma:</p>\n"
            "<div class=\"gap\"></div>\n<div class=\"gap\"></div>\n"
            "<h1>RAPORT Z POMIARÓW GNSS</h1>\n"
            "<p class=\"note\"><span class=\"k\">Nazwa projektu:</span> A&lt;B &amp; C</p>\n"
            "<h3>Odbiornik GPS</h3>\n"
            "<table class=\"items\">\n"
            "<tr><th>Typ odbiornika</th><td>Trimble R10</td></tr>\n"
            "<tr><th>Wysokość anteny</th><td>2.000</td></tr>\n"
            "</table>\n"
            "<hr>\n");
}

TEST(HtmlReportWriter, TablesHaveTheirTitleHeaderCellsAndRightAlignedNumbers) {
  const std::string body = Body([](ReportWriter& out) {
    out.Title("Pomiary GNSS");
    // The first row after TableStart becomes the <thead> row, and later rows go into <tbody>.
    out.TableStart();
    out.RowStart();
    for (const auto& [text, width] : {std::pair{"Nr", 13}, {"Czas", 9}, {"x", 13}, {"Kod", 0}})
      out.Cell(text, width);
    out.RowEnd();
    out.RowStart();
    for (const auto& [text, width] :
         {std::pair{"1001", 13}, {"07:52:10", 9}, {"5785264.575", 13}, {"KRAWEZNIK", 0}})
      out.Cell(text, width);
    out.RowEnd();
    // A line written while a table is open becomes a row of class "line" whose one cell spans all
    // four columns.
    out.Line("Wysokość anteny: 2.000");  // written inside the table
    out.RowStart();
    // An empty text still gives an empty <td>. "-12.5" at width -8 carries class "n" like the rest
    // of the third column, and "<b>" is escaped.
    for (const auto& [text, width] : {std::pair{"1002", 13}, {"", 9}, {"-12.5", -8}, {"<b>", 0}})
      out.Cell(text, width);
    out.RowEnd();
    out.RowStart();
    out.Cell("1002'", 13);
    // A width-0 cell that is not in the last column spans the columns left, here colspan 3, with
    // its leading blank dropped.
    out.Cell(" (współrzędne katalogowe)", 0);  // free text under the columns left
    out.RowEnd();
    out.TableEnd();
  });
  // Class "n" falls on the third column in the header and in each body row, but not on the first,
  // whose numbers have the same width of 13.
  EXPECT_EQ(body,
            "<section class=\"t\">\n<h2>Pomiary GNSS</h2>\n"
            "<div class=\"scroll\"><table class=\"data\">\n"
            "<thead><tr><th>Nr</th><th>Czas</th><th class=\"n\">x</th><th>Kod</th></tr></thead>\n"
            "<tbody>\n"
            "<tr><td>1001</td><td>07:52:10</td><td class=\"n\">5785264.575</td><td>KRAWEZNIK</td></tr>\n"
            "<tr class=\"line\"><td colspan=\"4\">Wysokość anteny: 2.000</td></tr>\n"
            "<tr><td>1002</td><td></td><td class=\"n\">-12.5</td><td>&lt;b&gt;</td></tr>\n"
            "<tr><td>1002'</td><td colspan=\"3\">(współrzędne katalogowe)</td></tr>\n"
            "</tbody></table></div>\n</section>\n");
}

TEST(HtmlReportWriter, WideTablesAreMarkedForPrint) {
  struct Case {
    int columns;  // of 10 characters
    const char* section;
  } const cases[] = {{10, "<section class=\"t\">"}, {12, "<section class=\"t wide\">"},
                     {16, "<section class=\"t wider\">"}};
  // Ten cells of width 10 are 100 characters and give a plain section. 120 characters add "wide"
  // and 160 add "wider".
  for (const Case& c : cases) {
    const std::string body = Body([&](ReportWriter& out) {
      out.TableStart();
      out.RowStart();
      for (int i = 0; i < c.columns; ++i) out.Cell("c", 10);
      out.RowEnd();
    });
    EXPECT_TRUE(body.starts_with(c.section)) << c.columns << ": " << body.substr(0, 40);
    // A table of a header alone still has its header.
    EXPECT_NE(body.find("</tr></thead>\n<tbody>\n</tbody>"), std::string::npos);
  }
}

TEST(HtmlReportWriter, PlaceholdersAreFilledWhereTheyStand) {
  const std::string body = Body(
      [](ReportWriter& out) {
        out.Line("Data: 20.03.2026");
        out.Placeholder(0);  // "DZIENNIK ... $RT?", underlined
        // The underline follows the placeholder, so it applies to what the callback writes there:
        // the filled line becomes an <h1> and no <hr> appears.
        out.Line("==========");
        out.Line("Wykaz");
        out.Placeholder(1);  // the coordinate list
        out.Line("LEGENDA:");
        // RowStart with no TableStart still opens a table. The empty line then closes it without a
        // gap, so the legend line follows </section> directly.
        out.RowStart();  // a table, and an empty template line after it
        out.Cell("x", 13);
        out.RowEnd();
        out.Line("");
        out.Line("k - punkt kontrolny");
      },
      [](HtmlReportWriter& out, std::size_t id) {
        // The callback writes through the same writer, yet its output lands where the placeholder
        // stood, as the order checks show.
        if (id == 0) {
          out.Line("DZIENNIK OBSERWACYJNY Z POMIARÓW RTN");
          return;
        }
        out.EmptyLine();
        out.TableStart();
        out.RowStart();
        out.Cell("Nr", 13);
        out.RowEnd();
        out.RowStart();
        out.Cell("1001", 13);
        out.RowEnd();
      });
  // at gives the byte offset of the first match, or npos when there is none, so the EXPECT_LT
  // checks compare places on the page.
  const auto at = [&](std::string_view text) { return body.find(text); };
  EXPECT_NE(at("<h1>DZIENNIK OBSERWACYJNY Z POMIARÓW RTN</h1>"), std::string::npos) << body;
  EXPECT_EQ(at("<hr>"), std::string::npos);
  EXPECT_LT(at("<p>Data: 20.03.2026</p>"), at("<h1>DZIENNIK"));
  EXPECT_LT(at("<h1>DZIENNIK"), at("<p>Wykaz</p>"));
  EXPECT_LT(at("<p>Wykaz</p>"), at("<td>1001</td>"));
  EXPECT_LT(at("</table>"), at("<p>LEGENDA:</p>"));
  EXPECT_NE(at("</table></div>\n</section>\n<p>k - punkt kontrolny</p>"), std::string::npos) << body;
}

// Counts the bytes that reach the sink.
class CountingSink : public ByteSink {
 public:
  // Only the size is kept, so the sink holds none of the page.
  void Write(std::string_view bytes) override { bytes_ += bytes.size(); }
  std::size_t bytes_ = 0;
};

TEST(HtmlReportWriter, StreamsThePageAsItIsWritten) {
  CountingSink sink;
  HtmlReportWriter html(sink, false, {"job.raw", "20.03.2026", "pl"});
  html.TableStart();
  for (int row = 0; row < 100000; ++row) {
    html.RowStart();
    html.Cell(std::to_string(row), 13);
    html.Cell("5785264.575", 13);
    html.RowEnd();
  }
  const std::size_t before = sink.bytes_;
  html.Finish([](std::size_t) {});
  html.Close("Szkic", "", "brak");
  // All but the last block has gone out before the end.
  EXPECT_GT(before, sink.bytes_ - 2 * StreamedOutput::kBlock);
  // More than 40 bytes per row on average shows that the whole table reached the sink.
  EXPECT_GT(sink.bytes_, 100000u * 40);
}

}  // namespace
}  // namespace pelmorant
