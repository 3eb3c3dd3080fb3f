// The side files beside the RAW file: the .crd result coordinates and the
// localization report from the .sys, .inf and .loc files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "core/files.h"
#include "report/report_fixture.h"
#include "report/side_files.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using testing::Joined;
using testing::RowOf;

using test::TempFolder;

// Writes the bytes exactly as given.
void WriteFile(const fs::path& path, std::string_view bytes) { test::WriteBytes(path, bytes); }

// Each line, the last one included, ends in CRLF, as in the side files the field program writes.
std::string Lines(const StringList& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// A point for CrdBytes: its name and its three coordinates.
struct CrdPoint {
  const char* name;
  double x, y, h;
};

// A .crd file: a 104-byte header, then 66-byte records of three doubles,
// a code and a name at byte 56.
std::string CrdBytes(const std::vector<CrdPoint>& points) {
  // The header is all zero bytes; each point adds 66 bytes, so two points make a 236-byte file.
  // The doubles are copied in the machine's byte order, and the bytes a record does not set stay
  // zero.
  std::string bytes(104, '\0');
  for (const auto& p : points) {
    std::string record(66, '\0');
    std::memcpy(record.data(), &p.x, 8);
    std::memcpy(record.data() + 8, &p.y, 8);
    std::memcpy(record.data() + 16, &p.h, 8);
    std::memcpy(record.data() + 24, "code", 4);
    // Only the first 10 bytes of the name are copied, which reach exactly the end of the record at
    // byte 66; a shorter name is followed by zero bytes.
    std::memcpy(record.data() + 56, p.name, std::min<std::size_t>(std::strlen(p.name), 10));
    bytes += record;
  }
  return bytes;
}

// A point block of the .loc file as the field program writes it.
StringList LocBlock(int n, const char* lat, const char* lon, const char* elv, const char* useH,
                    const char* useV) {
  // Only the coordinates and the two Use flags change from block to block; the geoid separation
  // and the description are the same in every block.
  return {"  <record id=\"Point " + std::to_string(n) + "\">",
          std::string("    <value name=\"Lat\" value=\"") + lat + "\" />",
          std::string("    <value name=\"Lon\" value=\"") + lon + "\" />",
          std::string("    <value name=\"Ellipsoid_Elv\" value=\"") + elv + "\" />",
          "    <value name=\"Geoid_Separation\" value=\"34.1\" />",
          std::string("    <value name=\"Use_Horizontal\" value=\"") + useH + "\" />",
          std::string("    <value name=\"Use_Vertical\" value=\"") + useV + "\" />",
          "    <value name=\"Description\" value=\"pal z kapslem\" />",
          "  </record>"};
}

// The blocks go between the opening and closing of the Localization Points record, under the XML
// declaration and the localization root; with no blocks the file is still well formed.
StringList LocFile(const std::vector<StringList>& blocks) {
  StringList lines = {"<?xml version=\"1.0\"?>", "<localization>",
                      "<record id=\"Localization Points\">"};
  for (const auto& b : blocks) lines.insert(lines.end(), b.begin(), b.end());
  lines.push_back("</record>");
  lines.push_back("</localization>");
  return lines;
}

// Stands in for the dialog that asks for a .loc file. It counts the calls, keeps the folder passed
// and returns answer, where an empty answer acts as a cancel.
class AskingEnvironment : public testing::FixedEnvironment {
 public:
  std::string answer;
  // Mutable because the overridden method is const.
  mutable int asked = 0;
  mutable std::string folderAsked;
  std::string AskLocalizationFile(const std::string& folder) const override {
    ++asked;
    folderAsked = folder;
    return answer;
  }
};

// One report object lasts through the whole test, so a .loc file chosen or found in one Run is
// still known in the next.
class SideFiles : public ::testing::Test {
 protected:
  TempFolder tmp;
  AskingEnvironment env;
  ReportOptions options;
  // Keeps the localization file between runs.
  TGpsRawReport report;

  fs::path Beside(const std::string& ext) const { return tmp.path() / ("job" + ext); }

  // The report of `raw` read from the RAW file beside the side files.
  StringList Run(const StringList& raw = {"JB,NMJOB"}, const StringList& templ = {"$RAPORT"}) {
    // Only the RAW file's name is set; the RAW lines are given directly and job.raw is never
    // written, so the side files are found next to that name.
    report.RawFileName = Beside(".raw").string();
    testing::SetRawLines(report, raw);
    return SplitLines(testing::GenerateText(report, options, templ, env));
  }
  // The rows of the localization table (after the title and the header).
  static StringList LocRows(const StringList& lines) {
    // A missing title leaves i at the end, and the loop then adds nothing. Otherwise i skips the
    // title and the header, and the rows run until the first empty line.
    StringList rows;
    std::size_t i = 0;
    while (i < lines.size() && !StartsWith(lines[i], "Lokalizacja")) ++i;
    for (i += 2; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(lines[i]);
    return rows;
  }
};

// The residual cells (o.poz., o.pion.) of a row: the last two words.
std::pair<std::string, std::string> Residuals(const std::string& row) {
  std::vector<std::string> words;
  std::string w;
  // The added space ends the last word, so that word is counted too.
  for (char c : row + " ") {
    if (c == ' ') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  // A row with fewer than two words gives a pair of empty strings.
  if (words.size() < 2) return {};
  return {words[words.size() - 2], words.back()};
}

// --- .sys fields and the plane fit ---

TEST(SysFields, CommasSeparateBlanksStayEmptyFieldsAreSkipped) {
  // Six pieces between the commas; the empty one is dropped and the leading space of the second is
  // kept.
  const auto f = SysFields("1000.5, 2000.25,,101.1,a b,Y");
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0], "1000.5");
  EXPECT_EQ(f[1], " 2000.25");
  EXPECT_EQ(f[2], "101.1");  // the empty field between two commas is skipped
  EXPECT_EQ(f[3], "a b");
  EXPECT_EQ(f[4], "Y");
}

struct PlaneCase {
  const char* name;
  std::vector<VerticalPoint> points;
  bool ok;
  // p3 is never compared: the checks use p1 and p2 and whether the plane passes through each
  // point.
  double p1, p2, p3;  // expected when ok
};

TEST(FitInclinedPlane, ReproducesAPlaneAtGridCoordinates) {
  // dh = p1·x + p2·y − p3 at coordinates of the Polish 2000 grid.
  auto on = [](double x, double y) {
    // Expanding 0.150 + p1(x − x0) + p2(y − y0) gives p3 = p1·x0 + p2·y0 − 0.150 = 115.688 −
    // 225.030 − 0.150 = −109.492, far from the zero given in the cases.
    const double p1 = 2e-5, p2 = -3e-5, x0 = 5784400, y0 = 7501000;
    return VerticalPoint{x, y, 0.150 + p1 * (x - x0) + p2 * (y - y0)};
  };
  const PlaneCase cases[] = {
      {"three points", {on(5784430.1, 7501027.9), on(5784530.2, 7501127.3), on(5784380.7, 7501210.4)},
       true, 2e-5, -3e-5, 0},
      {"five points",
       {on(5784430.1, 7501027.9), on(5784530.2, 7501127.3), on(5784380.7, 7501210.4),
        on(5785012.0, 7500511.5), on(5783900.3, 7501800.8)},
       true, 2e-5, -3e-5, 0},
      // Height differences of about 6.5 m at 2000-grid coordinates: solved
      // from the normal equations of the bare coordinates the plane missed
      // its own points by a millimetre.
      {"three points, large offset",
       {{5790120.412, 7496433.187, 6.462}, {5790238.905, 7496571.433, 6.451},
        {5790197.315, 7496509.622, 6.469}},
       true, 0, 0, 0},
      {"two points", {on(5784430.1, 7501027.9), on(5784530.2, 7501127.3)}, false, 0, 0, 0},
      {"one line", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The value 7 marks "not set", so a failed fit can be checked to have left the outputs alone.
    double p1 = 7, p2 = 7, p3 = 7;
    ASSERT_EQ(FitInclinedPlane(c.points, p1, p2, p3), c.ok);
    if (!c.ok) {
      EXPECT_EQ(p1, 7);  // untouched
      continue;
    }
    // The large-offset case gives no expected slopes, so for it only the residuals below are
    // checked.
    if (c.p1 != 0) {
      EXPECT_NEAR(p1, c.p1, 1e-9);
      EXPECT_NEAR(p2, c.p2, 1e-9);
    }
    for (const auto& p : c.points)  // the plane passes through every point, to 0.1 mm
      EXPECT_NEAR(p1 * p.x + p2 * p.y - p3, p.dh, 1e-4);
  }
}

// --- The localization report ---

// Three points fitted both ways, a fourth left out of both fits.
const StringList kSys = {
    "1000.000,2000.000,100.000,7501027.968,5784430.145,134.212,1,1,Y,Y,101",
    "1100.000,2050.000,101.000,7501127.990,5784480.130,135.230,1,1,Y,Y,102",
    "1050.000,2150.000,102.500,7501077.940,5784580.170,136.690,1,1,Y,Y,103",
    "1200.000,2200.000,103.000,7501227.900,5784630.100,137.250,1,1,N,N,104"};

// The Use flags of the blocks follow the types in the report: Yes/Yes gives 3D, Yes/No gives 2D
// and No/No gives 1D.
const std::vector<StringList> kBlocks = {
    LocBlock(1, "52.143012345", "21.024567890", "134.212", "Yes", "Yes"),
    LocBlock(2, "52.143470000", "21.026030000", "135.230", "Yes", "No"),
    LocBlock(3, "52.144370000", "21.025300000", "136.690", "No", "No"),
    LocBlock(4, "52.144820000", "21.027500000", "137.250", "No", "No")};

// The .sys and .loc files lie beside the RAW name, so the report is written without asking for a
// file.
TEST_F(SideFiles, ReportListsEveryPointWithItsTypeAndResiduals) {
  WriteFile(Beside(".sys"), Lines(kSys));
  WriteFile(Beside(".loc"), Lines(LocFile(kBlocks)));
  const StringList lines = Run();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Lokalizacja - zestawienie współrzędnych punktów dostosowania wraz z odchyłkami");
  EXPECT_EQ(lines[1],
            "Nr           Typ  X            Y            Z            x            y            h  "
            "      o.poz.  o.pion.");
  const StringList rows = LocRows(lines);
  ASSERT_EQ(rows.size(), 4u) << Joined(lines);
  // The X, Y and Z of point 101 come from the Lat, Lon and elevation of its .loc block.
  EXPECT_TRUE(StartsWith(rows[0], "101          3D   3661357.885  1407265.200  5012690.550  "))
      << rows[0];
  EXPECT_TRUE(StartsWith(rows[1], "102          2D   "));
  EXPECT_TRUE(StartsWith(rows[2], "103          1D   "));
  // Fields 5, 4 and 6 of the .sys line come out as x, y and h, in that order.
  EXPECT_NE(rows[0].find("5784430.145  7501027.968  134.212"), std::string::npos) << rows[0];
  // Three vertical points: the plane fits them exactly; the fourth is not used.
  EXPECT_EQ(Residuals(rows[0]).second, "0.000");
  EXPECT_EQ(Residuals(rows[2]).second, "0.000");
  EXPECT_EQ(Residuals(rows[3]), std::make_pair(std::string("n.d."), std::string("n.d.")));
  // Three horizontal points: the residuals of the similarity fit, worked out
  // by hand from the centroids and A, B of the three pairs.
  const char* horizontal[] = {"0.017", "0.024", "0.017", "n.d."};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Residuals(rows[i]).first, horizontal[i]) << rows[i];
  // The .loc file was found beside the RAW name, so nothing was asked.
  EXPECT_EQ(env.asked, 0);
}

struct FitCountCase {
  const char* name;
  const char* use1;  // fields 9 and 10 of the three points
  const char* use2;
  const char* use3;
  const char* horizontal[3];
  const char* vertical[3];
};

TEST_F(SideFiles, ResidualsNeedEnoughPointsInTheirFit) {
  // Two horizontal points are enough for the similarity to pass through both, and three vertical
  // points are enough for the plane; fewer points give n.d.
  const FitCountCase cases[] = {
      {"one horizontal point", "Y,N", "N,N", "N,N", {"n.d.", "n.d.", "n.d."}, {"n.d.", "n.d.", "n.d."}},
      {"two horizontal points fit exactly", "Y,Y", "Y,Y", "N,N",
       {"0.000", "0.000", "n.d."}, {"n.d.", "n.d.", "n.d."}},
      {"three vertical points fit exactly", "N,Y", "N,Y", "N,Y",
       {"n.d.", "n.d.", "n.d."}, {"0.000", "0.000", "0.000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StringList sys;
    const char* use[] = {c.use1, c.use2, c.use3};
    for (int i = 0; i < 3; ++i) {
      std::string fields = kSys[static_cast<std::size_t>(i)];
      // The first ",Y,Y," of each of the first three kSys lines is replaced by the case's two
      // flags; the fourth line is not used, which leaves three rows.
      fields.replace(fields.find(",Y,Y,"), 5, std::string(",") + use[i] + ",");
      sys.push_back(fields);
    }
    WriteFile(Beside(".sys"), Lines(sys));
    WriteFile(Beside(".loc"), Lines(LocFile(kBlocks)));
    const StringList rows = LocRows(Run());
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Residuals(rows[i]).first, c.horizontal[i]) << rows[i];
      EXPECT_EQ(Residuals(rows[i]).second, c.vertical[i]) << rows[i];
    }
  }
}

// Both .sys lines have the same first-set coordinates, 1000, 2000 and 100, while their second-set
// coordinates differ.
TEST_F(SideFiles, CoincidentFirstSetPointsGiveNoHorizontalResiduals) {
  // The similarity cannot be told when every first-set point is the same.
  WriteFile(Beside(".sys"), Lines({"1000,2000,100,7501027.968,5784430.145,134.212,1,1,Y,N,101",
                                   "1000,2000,100,7501127.990,5784480.130,135.230,1,1,Y,N,102"}));
  WriteFile(Beside(".loc"), Lines(LocFile({kBlocks[0], kBlocks[1]})));
  const StringList rows = LocRows(Run());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Residuals(rows[0]).first, "n.d.");
  EXPECT_EQ(Residuals(rows[1]).first, "n.d.");
}

TEST_F(SideFiles, EveryHorizontalPointTakesPartBeyondAThousand) {
  // The second set is the first turned by 90° and shifted; every point fits.
  StringList sys;
  // A grid of 40 columns, 7.5 apart in one direction and 11.25 in the other; points 999 and 1000
  // lie either side of a thousand.
  for (int i = 0; i < 1200; ++i) {
    const double x1 = 1000 + (i % 40) * 7.5, y1 = 2000 + (i / 40) * 11.25;
    char line[160];
    // The first two fields are written as y1, x1. The second set maps x1 to 7500000 + (x1 − 1000)
    // and y1 to 5780000 − (y1 − 2000).
    std::snprintf(line, sizeof line, "%.3f,%.3f,100,%.3f,%.3f,100,1,1,Y,N,P%d", y1, x1,
                  7500000 + (x1 - 1000), 5780000 - (y1 - 2000), i + 1);
    sys.push_back(line);
  }
  WriteFile(Beside(".sys"), Lines(sys));
  // The .loc file has no blocks, so none of the 1200 rows has .loc values, but the file is there
  // and nothing is asked.
  WriteFile(Beside(".loc"), Lines(LocFile({})));
  const StringList rows = LocRows(Run());
  ASSERT_EQ(rows.size(), 1200u);
  for (std::size_t i : {0u, 999u, 1000u, 1199u}) EXPECT_EQ(Residuals(rows[i]).first, "0.000") << rows[i];
}

TEST_F(SideFiles, GeographicFormShowsTheLocValuesInDecimalDegrees) {
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  WriteFile(Beside(".sys"), Lines({kSys[0]}));
  WriteFile(Beside(".loc"), Lines(LocFile({kBlocks[0]})));
  const StringList lines = Run();
  EXPECT_EQ(lines[1],
            "Nr           Typ  B           L           H        x            y            h        "
            "o.poz.  o.pion.");
  const StringList rows = LocRows(lines);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0],
            "101          3D   52.1430123  21.0245679  134.212  5784430.145  7501027.968  134.212  "
            "n.d.    n.d.");
}

TEST_F(SideFiles, MissingOrShortLocFileGivesEmptyValues) {
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  // The name and the 1D type, then blank B, L and H cells, then x from the .sys line.
  const std::string empty = "101          1D                                    5784430.145";
  struct Case {
    const char* name;
    StringList loc;
  } cases[] = {
      {"no Localization Points line", {"<localization>", "</localization>"}},
      {"fewer blocks than points", LocFile({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Beside(".sys"), Lines({kSys[0], kSys[1]}));
    WriteFile(Beside(".loc"), Lines(c.loc));
    const StringList rows = LocRows(Run());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(StartsWith(rows[0], empty)) << rows[0];
    // The residuals do not depend on the .loc file.
    EXPECT_EQ(Residuals(rows[0]).first, "0.000");
  }
}

TEST_F(SideFiles, PointWithoutBlockPassesOverTwoLines) {
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  // Two lines that are not a point block come before the only block, and there is no XML
  // declaration or root element.
  StringList loc = {"<record id=\"Localization Points\">", "<note>", "</note>"};
  loc.insert(loc.end(), kBlocks[1].begin(), kBlocks[1].end());
  WriteFile(Beside(".sys"), Lines({kSys[0], kSys[1]}));
  WriteFile(Beside(".loc"), Lines(loc));
  const StringList rows = LocRows(Run());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(StartsWith(rows[0], "101          1D                                    5784430.145"))
      << rows[0];
  // Point 101 gets blank values, and point 102 still gets the values of its own block.
  EXPECT_TRUE(StartsWith(rows[1], "102          2D   52.1434700  21.0260300  135.230  ")) << rows[1];
}

// The .inf gives a path on the field device; only the file name is taken and looked for in the RAW
// file's folder.
TEST_F(SideFiles, InfNamesTheLocFileFromAnotherFolder) {
  WriteFile(Beside(".sys"), Lines({kSys[0]}));
  WriteFile(Beside(".inf"), Lines({"job_name=job", "loc_name_rtk=\\Storage Card\\Loc\\site.loc"}));
  WriteFile(tmp.path() / "site.loc", Lines(LocFile({kBlocks[0]})));
  const StringList rows = LocRows(Run());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(StartsWith(rows[0], "101          3D   ")) << rows[0];
  // The .loc file found is stored in the report, where the next Run can find it.
  EXPECT_EQ(report.LocFileName, (tmp.path() / "site.loc").string());
  EXPECT_EQ(env.asked, 0);
}

TEST_F(SideFiles, MissingLocFileIsAskedForAndRemembered) {
  WriteFile(Beside(".sys"), Lines({kSys[0]}));
  const fs::path chosen = tmp.path() / "other" / "chosen.loc";
  WriteFile(chosen, Lines(LocFile({kBlocks[0]})));

  // Cancelled: the rest of the report is written without the localization.
  StringList lines = Run({"JB,NMJOB"});
  // The environment is asked once, with the folder of the RAW file.
  EXPECT_EQ(env.asked, 1);
  EXPECT_EQ(env.folderAsked, tmp.path().string());
  EXPECT_TRUE(LocRows(lines).empty());
  // Only the project line is left when the .loc file cannot be found.
  EXPECT_EQ(Joined(lines), "Nazwa projektu: JOB\n");

  env.answer = chosen.string();
  lines = Run();
  EXPECT_EQ(env.asked, 2);
  EXPECT_EQ(LocRows(lines).size(), 1u);
  // The next report of the same file uses it without asking.
  lines = Run();
  // The file chosen in the previous Run is still held by the fixture's report, so the question is
  // not asked again.
  EXPECT_EQ(env.asked, 2);
  EXPECT_EQ(LocRows(lines).size(), 1u);
}

TEST_F(SideFiles, OptionsAndMissingFilesLeaveTheReportOut) {
  WriteFile(Beside(".sys"), Lines({kSys[0]}));
  WriteFile(Beside(".loc"), Lines(LocFile({kBlocks[0]})));
  // With CheckBoxUseLOC off, the localization part is left out even though both files are there.
  options.CheckBoxUseLOC = false;
  EXPECT_EQ(Joined(Run()), "Nazwa projektu: JOB\n");
  options.CheckBoxUseLOC = true;
  // A .sys file without any point used writes nothing.
  WriteFile(Beside(".sys"), Lines({"1000,2000,100,7501027.968,5784430.145,134.212,1,1,N,N,101"}));
  // No point is marked for either fit, so there is no table, and no .loc file is asked for.
  EXPECT_EQ(Joined(Run()), "Nazwa projektu: JOB\n");
  EXPECT_EQ(env.asked, 0);
  // Lines that come from no file have no side files.
  report.RawFileName.clear();
  testing::SetRawLines(report, {"JB,NMJOB"});
  EXPECT_EQ(testing::GenerateText(report, options, {"$RAPORT"}, env), "Nazwa projektu: JOB\n");
}

// --- The .crd coordinates ---

const StringList kGnssJob = {
    "EP,TM09:10:05,LA52.143012345,LN21.024567890,HT140.512,RH0.010,RV0.017,GM4",
    "GS,PN101,N 5784430.145,E 7501027.968,EL103.062",
};

// Of the records named 101 the first one is used and its values are rounded to three decimals:
// 5784430.1234 gives 5784430.123 and 103.4444 gives 103.444. The record named 100 matches no
// point.
TEST_F(SideFiles, CrdCoordinatesReplaceThoseOfTheStoreRecord) {
  WriteFile(Beside(".crd"), CrdBytes({{"100", 1, 2, 3},
                                      {"101", 5784430.1234, 7501027.5678, 103.4444},
                                      {"101", 9, 9, 9}}));
  const std::string text = Joined(Run(kGnssJob));
  EXPECT_NE(text.find("5784430.123  7501027.568  103.444"), std::string::npos) << text;

  struct Case {
    const char* name;
    bool useCrd;
    bool csv;
  } off[] = {{"option off", false, false}, {"CSV input", true, true}};
  // Either the option is off, or the input is CSV with the option still on; in both cases the
  // store record's coordinates stand.
  for (const auto& c : off) {
    SCOPED_TRACE(c.name);
    options.CheckBoxUseCRD = c.useCrd;
    report.InputIsCsv = c.csv;
    const std::string plain = Joined(Run(kGnssJob));
    EXPECT_NE(plain.find("5784430.145  7501027.968  103.062"), std::string::npos) << plain;
  }
}

TEST_F(SideFiles, CrdCoordinatesReachTheRowAndTheCoordinateList) {
  options.CheckBoxDisplayWGS = false;
  options.CheckBoxCode = false;
  WriteFile(Beside(".crd"), CrdBytes({{"101", 5784000.1234, 7501000.5678, 101.2346},
                                      {"101", 1.0, 2.0, 3.0}}));  // the first record of a name wins
  const StringList raw = {"EP,TM09:10:05,GM4", "GS,PN101,N 5784430.1447,E 7501027.9681,EL103.0620"};
  const StringList lines = Run(raw);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("5784000.123  7501000.568  101.235"), std::string::npos) << lines.back();
  // The coordinate list reads the same .crd values as the report row.
  const StringList list = Run(raw, {"$WYKAZ_WSP"});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2], "101          5784000.123  7501000.568  101.235  0.001  0.001  ");

  // Without the file the store record's coordinates stand.
  fs::remove(Beside(".crd"));
  EXPECT_NE(Run(raw).back().find("5784430.145  7501027.968  103.062"), std::string::npos);
}

TEST_F(SideFiles, CrdNameIsTenCharactersAtMost) {
  options.CheckBoxDisplayWGS = false;
  // CrdBytes cuts the name to ABCDEFGHIJ, so that record matches the first GS point and not the
  // eleven-character one.
  WriteFile(Beside(".crd"), CrdBytes({{"ABCDEFGHIJK", 1, 2, 3}}));
  const StringList lines = Run({"GS,PNABCDEFGHIJ,N 5784430.145,E 7501027.968,EL103.062",
                                "GS,PNABCDEFGHIJK,N 5784430.145,E 7501027.968,EL103.062"});
  EXPECT_NE(RowOf(lines, "ABCDEFGHIJ").find("1.000        2.000        3.000"), std::string::npos)
      << Joined(lines);
  EXPECT_NE(RowOf(lines, "ABCDEFGHIJK").find("5784430.145  7501027.968  103.062"),
            std::string::npos)
      << Joined(lines);
}

TEST_F(SideFiles, CutCrdFileEndsTheRunNamingIt) {
  struct Case {
    const char* name;
    // The two-record file has 104 + 2·66 = 236 bytes.
    std::size_t cut;  // bytes taken off the end of a two-record file
    const char* detail;
  } cases[] = {
      {"cut record", 10, "the file ends 56 bytes into the 66-byte CRD record 2"},
      {"cut header", 66 + 66 + 4, "the file ends 100 bytes into the 104-byte CRD header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = CrdBytes({{"1", 1, 2, 3}, {"2", 4, 5, 6}});
    bytes.resize(bytes.size() - c.cut);
    WriteFile(Beside(".crd"), bytes);
    try {
      Run(kGnssJob);
      // Reached only if the run did not throw, which makes the case fail.
      FAIL() << "no error";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(Beside(".crd").string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.detail), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace pelmorant
