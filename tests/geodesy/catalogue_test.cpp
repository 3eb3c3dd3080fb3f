// The coordinate-system catalogue: where it is found, the extent search, the
// EPSG lookup, and the catalogue shipped with the program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <random>
#include <vector>

#include "core/text.h"
#include "geodesy/catalogue.h"
#include "geodesy/grids.h"
#include "geodesy/poland_cases.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

const char kMissingMessage[] =
    "Nie znaleziono definicji układów współrzędnych. Prawdopodobnie aplikacja nie została "
    "prawidłowo zainstalowana.";

using test::TempFolder;

void WriteFile(const fs::path& path, std::string_view bytes) { test::WriteBytes(path, bytes); }

// A small catalogue with the cases the search must tell apart: a comment
// whose numbers contain everything, overlapping rectangles, a quoted name
// with blanks, '|' and tab separators, decimal commas.
const char kSmallCatalogue[] =
    "# name minx miny maxx maxy epsg\n"
    "#everything -1e9 -1e9 1e9 1e9 0\n"
    "\n"
    "A 100 100 200 200 1001\n"
    "B 150 150 300 300 1002 further fields ignored\n"
    "\"Lokalny Warszawa\"\t400\t400\t500\t500\t1003\n"
    "C|600|600|700|700|1004\n"
    "D 800,5 800,5 900.5 900.5 1005\n"
    "\"Google Projection\" 0 0 0 0 1\n";

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(folder_.path() / "proj.txt", kSmallCatalogue); }

  ProjectionCatalogue Catalogue() {
    return ProjectionCatalogue({folder_.path()},
                               [this](const std::string& m) { messages_.push_back(m); });
  }

  TempFolder folder_;
  std::vector<std::string> messages_;
};

TEST_F(CatalogueTest, ExtentSearchTakesTheFirstRectangleStrictlyContainingThePoint) {
  const struct {
    double x, y;
    const char* expected;
  } cases[] = {
      {150, 150, "A"},                  // inside A, on B's corner
      {175, 175, "A"},                  // inside both: the first line wins
      {200, 250, "B"},                  // on A's edge, inside B
      {250, 250, "B"},
      {100, 150, ""},                   // on A's edge only
      {300, 200, ""},                   // on B's edge only
      {450, 450, "Lokalny Warszawa"},   // quoted name with a blank
      {650, 650, "C"},                  // '|' separators
      {800.6, 900.4, "D"},              // decimal comma and point
      {800.5, 850, ""},                 // on D's edge
      {-5, -5, ""},                     // only the comment line covers it
      {1e8, 1e8, ""},
  };
  ProjectionCatalogue catalogue = Catalogue();
  for (const auto& c : cases) {
    EXPECT_EQ(catalogue.FindSystemByExtent(c.x, c.y), c.expected) << c.x << ' ' << c.y;
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(CatalogueTest, EpsgCodeByExactName) {
  ProjectionCatalogue catalogue = Catalogue();
  EXPECT_EQ(catalogue.GetEpsgCode("A"), "1001");
  EXPECT_EQ(catalogue.GetEpsgCode("B"), "1002");
  EXPECT_EQ(catalogue.GetEpsgCode("Lokalny Warszawa"), "1003");
  EXPECT_EQ(catalogue.GetEpsgCode("C"), "1004");
  EXPECT_EQ(catalogue.GetEpsgCode("a"), "");
  EXPECT_EQ(catalogue.GetEpsgCode("Lokalny"), "");
  EXPECT_EQ(catalogue.GetEpsgCode(""), "");
  // Fixed, whatever the file says.
  EXPECT_EQ(catalogue.GetEpsgCode("Google Projection"), "900913");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(CatalogueTest, UnquotedNameWithBlanksIsNotFound) {
  WriteFile(folder_.path() / "proj.txt", "Lokalny Warszawa 400 400 500 500 1003\n");
  ProjectionCatalogue catalogue = Catalogue();
  EXPECT_EQ(catalogue.GetEpsgCode("Lokalny Warszawa"), "");
  EXPECT_EQ(catalogue.GetEpsgCode("Lokalny"), "500");  // field 6 of the split line
}

TEST(ProjectionCatalogue, MissingCatalogueShowsTheMessageAtEveryCall) {
  TempFolder empty;
  std::vector<std::string> messages;
  ProjectionCatalogue catalogue({empty.path() / "a", empty.path() / "b"},
                                [&](const std::string& m) { messages.push_back(m); });
  EXPECT_FALSE(catalogue.LocateProjectionFile());
  EXPECT_EQ(catalogue.FindSystemByExtent(500000, 500000), "");
  EXPECT_EQ(catalogue.GetEpsgCode("1992"), "");
  ASSERT_EQ(messages.size(), 3u);
  for (const std::string& m : messages) EXPECT_EQ(m, kMissingMessage);
  EXPECT_TRUE(catalogue.Folder().empty());

  // The fixed code needs no file and shows nothing.
  EXPECT_EQ(catalogue.GetEpsgCode("Google Projection"), "900913");
  EXPECT_EQ(messages.size(), 3u);

  // Without a sink nothing is shown and nothing breaks.
  ProjectionCatalogue silent({empty.path()});
  EXPECT_FALSE(silent.LocateProjectionFile());
}

TEST(ProjectionCatalogue, FirstFolderHoldingTheFileIsFoundAndRemembered) {
  TempFolder root;
  const fs::path a = root.path() / "a";
  const fs::path b = root.path() / "b";
  const fs::path c = root.path() / "c";
  fs::create_directories(a / "proj.txt");  // a folder of that name is not the file
  WriteFile(b / "proj.txt", "FromB 0 0 10 10 2\n");
  WriteFile(c / "proj.txt", "FromC 0 0 10 10 3\n");

  ProjectionCatalogue catalogue({a, b, c});
  EXPECT_TRUE(catalogue.LocateProjectionFile());
  EXPECT_EQ(catalogue.Folder(), b);
  EXPECT_EQ(catalogue.FindSystemByExtent(5, 5), "FromB");

  // Remembered for the object's life, even when c would now come first.
  fs::remove_all(a);
  WriteFile(a / "proj.txt", "FromA 0 0 10 10 1\n");
  EXPECT_TRUE(catalogue.LocateProjectionFile());
  EXPECT_EQ(catalogue.FindSystemByExtent(5, 5), "FromB");

  // A fresh object searches again.
  ProjectionCatalogue fresh({a, b, c});
  EXPECT_EQ(fresh.FindSystemByExtent(5, 5), "FromA");
}

TEST(ProjectionCatalogue, UnreadableRememberedFileIsAnErrorNamingIt) {
  TempFolder root;
  ProjectionCatalogue catalogue({});
  catalogue.SetFolder(root.path());  // as the conversion does when nothing was found
  EXPECT_TRUE(catalogue.LocateProjectionFile());
  try {
    catalogue.FindSystemByExtent(1, 1);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("proj.txt"), std::string::npos) << e.what();
  }
  EXPECT_THROW(catalogue.GetEpsgCode("1992"), std::runtime_error);
}

#ifndef _WIN32
TEST(ProjectionCatalogue, FoldersFollowThePlatformsDataFoldersThenTheProgram) {
  TempFolder root;
  const fs::path user = root.path() / "user";
  const fs::path sys1 = root.path() / "sys1";
  const fs::path sys2 = root.path() / "sys2";
  const fs::path program = root.path() / "bin";
  const char* oldHome = std::getenv("XDG_DATA_HOME");
  const char* oldDirs = std::getenv("XDG_DATA_DIRS");
  const std::string savedHome = oldHome ? oldHome : "";
  const std::string savedDirs = oldDirs ? oldDirs : "";
  ::setenv("XDG_DATA_HOME", user.c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (sys1.string() + ":" + sys2.string()).c_str(), 1);

  const std::vector<fs::path> folders = ProjectionFileFolders(program);

  if (oldHome) ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (oldDirs) ::setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1); else ::unsetenv("XDG_DATA_DIRS");

  const std::vector<fs::path> expected = {
      user / "Tarvik" / "Common" / "Transf", sys1 / "Tarvik" / "Common" / "Transf",
      sys2 / "Tarvik" / "Common" / "Transf", program / "Transf", program};
  EXPECT_EQ(folders, expected);
}
#endif

// The catalogue shipped in data/.
class ShippedCatalogueTest : public ::testing::Test {
 protected:
  const fs::path data_ = fs::path(PELMORANT_SOURCE_DIR) / "data";
};

struct Rectangle {
  double minX, minY, maxX, maxY;
};

TEST_F(ShippedCatalogueTest, ListsEveryBuiltInSystemWithItsEpsgCode) {
  const struct {
    const char* name;
    const char* epsg;
  } codes[] = {
      {"1992", "2180"},     {"2000/5", "2176"},   {"2000/6", "2177"},
      {"2000/7", "2178"},   {"2000/8", "2179"},   {"WGS 84 / UTM zone 33N", "32633"},
      {"WGS 84 / UTM zone 34N", "32634"},         {"WGS 84 / UTM zone 35N", "32635"},
      {"1965/1", "3120"},   {"1965/2", "2172"},   {"1965/3", "2173"},
      {"1965/4", "2174"},   {"1965/5", "2175"},   {"GUGiK-80", "3328"},
      {"1942/15", "3329"},  {"1942/18", "3330"},  {"1942/21", "3331"},
      {"1942/24", "3332"},  {"1942/15(6)", "3333"}, {"1942/21(6)", "3334"},
  };
  ProjectionCatalogue catalogue({data_});
  ASSERT_EQ(std::size(codes), BuiltInSystemNames().size());
  for (const auto& c : codes) EXPECT_EQ(catalogue.GetEpsgCode(c.name), c.epsg) << c.name;
  for (std::string_view name : BuiltInSystemNames()) {
    EXPECT_NE(catalogue.GetEpsgCode(name), "") << name;
  }
}

TEST_F(ShippedCatalogueTest, RectanglesCoverThePointsOfTheirZonesAnd2000ComesFirst) {
  std::ifstream in(data_ / "proj.txt");
  ASSERT_TRUE(in) << "data/proj.txt";
  std::map<std::string, Rectangle> rectangles;
  std::vector<std::string> order;
  for (std::string line; std::getline(in, line);) {
    const StringList f = SplitFields(line, kSplitDefault);
    if (f.empty() || f[0][0] == '#') continue;
    ASSERT_GE(f.size(), 6u) << line;
    rectangles[f[0]] = {std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4])};
    order.push_back(f[0]);
  }

  ProjectionCatalogue catalogue({data_});
  for (const geodesy_cases::GridCase& c : geodesy_cases::kPolandCases) {
    ASSERT_TRUE(rectangles.count(c.system)) << c.system;
    const Rectangle& r = rectangles[c.system];
    EXPECT_TRUE(r.minX < c.northingM && c.northingM < r.maxX && r.minY < c.eastingM &&
                c.eastingM < r.maxY)
        << c.system << " does not cover x=" << c.northingM << " y=" << c.eastingM;
    // 1992 and the 2000 zones are recognised as themselves everywhere in
    // Poland: nothing that overlaps them comes before them.
    const std::string system = c.system;
    if (system == "1992" || StartsWith(system, "2000/")) {
      EXPECT_EQ(catalogue.FindSystemByExtent(c.northingM, c.eastingM), system)
          << "x=" << c.northingM << " y=" << c.eastingM;
    }
  }
  // The 1965 zones 1 to 4 are recognised at their own points ahead of the
  // 1942 zones of 6 degrees that overlap them.
  EXPECT_EQ(catalogue.FindSystemByExtent(5645548.053938, 4631989.403265), "1965/1");
}

}  // namespace
}  // namespace pelmorant
