// The HTML and PDF reports as a person sees them: the page rendered by
// headless Chromium (its DOM, and the page printed on A4), the PDF read
// back by poppler (pdfinfo, pdftotext, pdftoppm). The checks are about
// content, not pixels: every point row, the Polish letters, the pages.
//
// The tools come from Debian's chromium and poppler-utils (scripts/setup.sh
// installs them). Without them these tests are skipped, unless
// PELMORANT_REQUIRE_TOOLS is set, as test.sh sets it: then they fail.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "report/report_fixture.h"
#include "report/normalization.h"
#include "report/report_job.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using testing::FixedEnvironment;
using testing::Joined;

bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const std::string_view dir = dirs.substr(0, dirs.find(':'));
    if (!dir.empty() && fs::exists(fs::path(dir) / tool)) return true;
    dirs.remove_prefix(std::min(dirs.size(), dir.size() + 1));
  }
  return false;
}

#define REQUIRE_TOOLS(...)                                                              \
  for (const char* tool : {__VA_ARGS__}) {                                              \
    if (OnPath(tool)) continue;                                                         \
    if (std::getenv("PELMORANT_REQUIRE_TOOLS")) FAIL() << tool << " is not installed";  \
    GTEST_SKIP() << tool << " is not installed";                                        \
  }

// The standard output of a shell command; a failed command fails the test.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 65536> buffer;
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return out;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Headless Chromium as known to work here, with a profile of its own.
std::string Chromium(const TempFolder& folder, const std::string& arguments) {
  return Shell("timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic "
                "--no-first-run --disable-background-networking --disable-component-update "
                "--disable-sync --user-data-dir=" +
                Quoted(folder / "profile") + " " + arguments + " 2>/dev/null");
}

int PageCount(const fs::path& pdf) {
  const std::string info = Shell("pdfinfo " + Quoted(pdf));
  std::smatch m;
  EXPECT_TRUE(std::regex_search(info, m, std::regex("Pages: +([0-9]+)"))) << info;
  return m.empty() ? 0 : std::stoi(m[1]);
}

// Width and height of the first page, points.
std::pair<double, double> PageSize(const fs::path& pdf) {
  const std::string info = Shell("pdfinfo " + Quoted(pdf));
  std::smatch m;
  EXPECT_TRUE(std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+)"))) << info;
  return m.empty() ? std::pair{0.0, 0.0} : std::pair{std::stod(m[1]), std::stod(m[2])};
}

std::string PageText(const fs::path& pdf, int page) {
  return Shell("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) +
                " " + Quoted(pdf) + " -");
}

// The words of a text line.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  for (const std::string_view w : BlankWords(line)) words.emplace_back(w);
  return words;
}

// The shots of setup `s`: from 1 to 11, so that pages break at all sorts
// of places.
int ShotsOf(int s) { return 1 + (s * 3) % 11; }
int ShotsOfAll(int setups) {
  int shots = 0;
  for (int s = 0; s < setups; ++s) shots += ShotsOf(s);
  return shots;
}

// A traverse of `setups` setups along a line, each with its backsight and
// its shots: three tables a setup, titled.
StringList Traverse(int setups) {
  StringList raw = {"JB,NMPOLIGON_ŁÓDŹ,DT05-14-2026",
                    "DE,PN9000,N 5788000.000,E 7498000.000,EL98.000"};
  char line[160];
  for (int s = 0; s < setups; ++s) {
    const double x = 5788000 + 40.0 * (s + 1), y = 7498000 + 25.0 * (s + 1);
    std::snprintf(line, sizeof line, "DE,PN%d,N %.3f,E %.3f,EL98.500", 9001 + s, x, y);
    raw.push_back(line);
    raw.push_back("LS,HI1.562,HR1.800");
    std::snprintf(line, sizeof line, "OC,OP%d,N %.3f,E %.3f,EL98.500", 9001 + s, x, y);
    raw.push_back(line);
    std::snprintf(line, sizeof line, "BK,OP%d,BP%d,BS0.0000,BC0.0000", 9001 + s, 9000 + s);
    raw.push_back(line);
    raw.push_back("BD,OP1,FP1,AR0.0000,ZE100.0000,SD47.170");
    for (int k = 0; k < ShotsOf(s); ++k) {
      std::snprintf(line, sizeof line, "SS,OP%d,FP%d,AR%.4f,ZE99.8000,SD%.3f,--BUDYNEK", 9001 + s,
                    100 * (s + 1) + k, 50.0 * k, 12.0 + 3 * k);
      raw.push_back(line);
    }
  }
  return raw;
}

class Rendered : public ::testing::Test {
 protected:
  TempFolder folder;
  FixedEnvironment env;

  // Writes `raw` as `name`, reports it as `format` into `name` + extension
  // (and as text into memory), and returns the text report's lines.
  StringList Report(const std::string& name, const StringList& raw, ReportFormat format,
                    const ReportOptions& options = {}) {
    std::string bytes;
    for (const auto& l : raw) bytes += l + "\r\n";
    WriteBytes(folder / name, bytes);
    ReportRequest request;
    request.inputFile = folder / name;
    request.options = options;
    request.options.CheckBoxCtrlPtsCoord = false;
    request.templateLines = {"RAPORT Z POMIARÓW $RT?", "======================", "$RAPORT", "",
                             "Wykaz współrzędnych punktów pomierzonych", "$WYKAZ_WSP"};
    request.output.lineBreak = "\n";
    const ReportOutcome text = RunReportJob(request, env);
    EXPECT_TRUE(text.Ok()) << text.error.message;
    request.output.format = format;
    request.output.file = WrittenFile(name, format);
    const ReportOutcome written = RunReportJob(request, env);
    EXPECT_TRUE(written.Ok()) << written.error.message;
    return SplitLines(text.text);
  }
  fs::path WrittenFile(const std::string& name, ReportFormat format) const {
    return folder / (name + (format == ReportFormat::kPdf ? ".pdf" : ".html"));
  }

  // The rows of the coordinate list: the text report's lines under its
  // header, as words.
  static std::vector<std::vector<std::string>> CoordinateRows(const StringList& report) {
    const std::vector<std::string> header = {"Nr", "x", "y", "h", "Rms2D", "Rms1D", "Kod"};
    std::vector<std::vector<std::string>> rows;
    bool inList = false;
    for (const auto& line : report) {
      if (line.empty()) inList = false;
      if (inList) rows.push_back(Words(line));
      if (Words(line) == header) inList = true;
    }
    return rows;
  }
};

TEST_F(Rendered, TheHtmlPageInChromiumHoldsEveryPointRowAndTheSketch) {
  REQUIRE_TOOLS("chromium");
  const StringList text = Report("poligon.raw", Traverse(4), ReportFormat::kHtml);
  const std::string dom = Chromium(folder, "--dump-dom " + Quoted(WrittenFile("poligon.raw", ReportFormat::kHtml)));
  ASSERT_NE(dom.find("</html>"), std::string::npos) << dom.substr(0, 300);

  // The rows of the page's tables, as the browser built them.
  std::vector<std::vector<std::string>> rows;
  const std::regex tr("<tr>(.*?)</tr>"), td("<td[^>]*>(.*?)</td>");
  for (auto r = std::sregex_iterator(dom.begin(), dom.end(), tr); r != std::sregex_iterator(); ++r) {
    const std::string cells = (*r)[1];
    std::vector<std::string>& row = rows.emplace_back();
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), td); c != std::sregex_iterator(); ++c)
      if (!(*c)[1].str().empty()) row.push_back((*c)[1]);
  }
  const auto list = CoordinateRows(text);
  ASSERT_EQ(list.size(), static_cast<std::size_t>(ShotsOfAll(4)));
  for (const auto& expected : list)
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected[0];

  // Polish letters arrive as letters, the late heading is filled, and the
  // sketch names the points.
  EXPECT_NE(dom.find("Wykaz współrzędnych punktów pomierzonych"), std::string::npos);
  EXPECT_NE(dom.find("<h1>RAPORT Z POMIARÓW RTK</h1>"), std::string::npos);
  const std::string sketch = dom.substr(dom.find("<svg"));
  for (const char* name : {">9001</text>", ">9004</text>", ">100</text>", ">403</text>"})
    EXPECT_NE(sketch.find(name), std::string::npos) << name;
}

TEST_F(Rendered, ThePrintedHtmlPageIsA4WithTitlesKeptWithTheirTables) {
  REQUIRE_TOOLS("chromium", "pdfinfo", "pdftotext");
  Report("poligon.raw", Traverse(60), ReportFormat::kHtml);
  const fs::path printed = folder / "printed.pdf";
  Chromium(folder, "--no-pdf-header-footer --print-to-pdf=" + Quoted(printed) + " " +
                       Quoted(WrittenFile("poligon.raw", ReportFormat::kHtml)));
  const auto [width, height] = PageSize(printed);
  EXPECT_NEAR(width, 595.3, 1);
  EXPECT_NEAR(height, 841.9, 1);
  const int pages = PageCount(printed);
  ASSERT_GE(pages, 4);
  int shots = 0;
  for (int page = 1; page <= pages; ++page) {
    const StringList lines = SplitLines(PageText(printed, page));
    // The page's last line of text above its footer.
    std::string last;
    for (const auto& line : lines) {
      // pdftotext ends a page with a form feed.
      const std::string trimmed(TrimView(line == "\f" ? std::string_view() : line));
      if (trimmed.empty() || trimmed.starts_with("strona ")) continue;
      last = trimmed;
      const auto words = Words(trimmed);
      if (words.size() >= 8 && words.back() == "BUDYNEK") ++shots;  // a row of shots
    }
    for (const char* title : {"Stanowisko tachimetryczne", "Nawiązanie tachimetryczne", "Pomiary tachimetryczne"})
      EXPECT_NE(last, title) << "page " << page << " ends with a title";
    EXPECT_NE(Joined(lines).find("strona " + std::to_string(page) + " z " + std::to_string(pages)),
              std::string::npos) << page;
  }
  EXPECT_EQ(shots, ShotsOfAll(60)) << "every shot row printed once, none split";
}

TEST_F(Rendered, ThePdfHasItsPagesHeadersRowsAndSketch) {
  REQUIRE_TOOLS("pdfinfo", "pdftotext", "pdftoppm", "pdffonts");
  const StringList text = Report("poligon.raw", Traverse(12), ReportFormat::kPdf);
  const fs::path pdf = WrittenFile("poligon.raw", ReportFormat::kPdf);
  const int pages = PageCount(pdf);
  ASSERT_GE(pages, 3);
  std::string all;
  for (int page = 1; page <= pages; ++page) {
    const std::string t = PageText(pdf, page);
    EXPECT_NE(t.find("poligon.raw"), std::string::npos) << page;
    EXPECT_NE(t.find("Data raportu: 20.03.2026"), std::string::npos) << page;
    EXPECT_NE(t.find("strona " + std::to_string(page) + " z " + std::to_string(pages)), std::string::npos)
        << page;
    if (page < pages) all += t;
  }
  EXPECT_NE(all.find("POLIGON_ŁÓDŹ"), std::string::npos);
  EXPECT_NE(all.find("Wykaz współrzędnych punktów pomierzonych"), std::string::npos);
  // Every row of the coordinate list, whole on one line.
  const StringList lines = SplitLines(all);
  const auto list = CoordinateRows(text);
  ASSERT_EQ(list.size(), static_cast<std::size_t>(ShotsOfAll(12)));
  for (const auto& expected : list)
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return Words(l) == expected; }))
        << expected[0];
  // The last page is the sketch, its points named.
  const std::string sketch = PageText(pdf, pages);
  EXPECT_NE(sketch.find("Szkic pomiarowy"), std::string::npos);
  for (const char* name : {"9001", "9012", "100", "1200"}) EXPECT_NE(sketch.find(name), std::string::npos) << name;

  // Its only fonts are DejaVu Sans, embedded.
  const StringList fonts = SplitLines(Shell("pdffonts " + Quoted(pdf)));
  ASSERT_GT(fonts.size(), 2u);
  for (std::size_t i = 2; i < fonts.size(); ++i) {
    const auto words = Words(fonts[i]);
    EXPECT_NE(fonts[i].find("+DejaVuSans"), std::string::npos) << fonts[i];
    EXPECT_EQ(words.size() > 4 ? words[words.size() - 5] : "", "yes") << "embedded: " << fonts[i];
  }

  // Poppler draws the first page: A4 at 36 dots an inch, with ink on it.
  Shell("pdftoppm -r 36 -f 1 -l 1 -gray " + Quoted(pdf) + " " + Quoted(folder / "page"));
  const std::string pgm = ReadBytes(folder / "page-1.pgm");
  const std::string header = pgm.substr(0, 40);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(header, m, std::regex("P5\\s+([0-9]+)\\s+([0-9]+)")));
  EXPECT_EQ(m[1], "298");
  EXPECT_EQ(m[2], "421");
  const std::size_t dark = std::count_if(pgm.begin() + 20, pgm.end(), [](char c) { return (unsigned char)c < 128; });
  EXPECT_GT(dark, 500u);
}

TEST_F(Rendered, AWideGnssTableTurnsThePdfAndEveryRowStaysWhole) {
  REQUIRE_TOOLS("pdfinfo", "pdftotext");
  const StringList raw = SplitLines(ReadBytes(PELMORANT_TEST_DATA "/golden/gnss_network_rtk.raw"));
  struct Case {
    const char* name;
    bool wide;
  } const cases[] = {{"narrow.raw", false}, {"wide.raw", true}};
  for (const Case& c : cases) {
    ReportOptions options;
    if (c.wide) {
      options.CheckBoxDate = options.CheckBoxGMT = options.CheckBoxAH = true;
      options.CheckBoxDisplayElevationMask = true;
      options.RadioButtonCoCarD = false;
      options.RadioButtonCoGeo = true;
      options.SpinEditPrecBL = 9;
    }
    const StringList text = Report(c.name, raw, ReportFormat::kPdf, options);
    const fs::path pdf = WrittenFile(c.name, ReportFormat::kPdf);
    const auto [width, height] = PageSize(pdf);
    EXPECT_EQ(width > height, c.wide) << c.name << ": " << width << " x " << height;
    // Each row of the GNSS table: its first and last cells on one line.
    std::string all;
    for (int page = 1; page < PageCount(pdf); ++page) all += PageText(pdf, page);
    const StringList lines = SplitLines(all);
    int rows = 0;
    bool inTable = false;
    for (const auto& line : text) {
      if (line.starts_with("Pomiary GNSS")) inTable = true;
      else if (line.empty()) inTable = false;
      else if (inTable && !line.starts_with("Nr ")) {
        const auto words = Words(line);
        ++rows;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
          const auto w = Words(l);
          return !w.empty() && w.front() == words.front() && w.back() == words.back() && w.size() == words.size();
        })) << c.name << ": " << line;
      }
    }
    EXPECT_GE(rows, 5) << c.name;
  }
}

}  // namespace
}  // namespace pelmorant
