/*
 * Tests of TGeoTable used as an in-memory point list. A table must be set to the memory kind and
 * made active before it takes points. AddPoint appends points with a 1-based sequence and drops
 * any point without a number. GetPoint and Point read by 1-based index, while Locate and FindPoint
 * search by exact stored number and move RecNo to the first match. Clear empties both the list and
 * the number lookup, and LoadFromFile keeps only the numbered points the file readers deliver.
 */
#include "points/geo_table.h"

#include <gtest/gtest.h>

#include <string>

#include "points_test_util.h"

namespace pelmorant {
namespace {

// The kind is set before SetActive because, as the next tests show, SetActive has no effect for
// the database and binary-file kinds.
TGeoTable ActiveTable() {
  TGeoTable table;
  table.SetGeoTableType(gttMemory);
  table.SetActive(true);
  return table;
}

// Count of -1 tells an inactive table from an active empty one (0), and GetPoint(1) fails on the
// empty table because indexes start at 1.
TEST(PointsGeoTable, CountIsMinusOneUntilActiveThenZero) {
  TGeoTable table;
  EXPECT_FALSE(table.Active());
  EXPECT_EQ(table.Count(), -1);
  EXPECT_FALSE(table.AddPoint("P1", "", 1, 2, 3)) << "an inactive table takes no point";
  table.SetActive(true);
  EXPECT_EQ(table.Count(), 0);
  std::string nr, code;
  double x, y, h;
  EXPECT_FALSE(table.GetPoint(1, nr, code, x, y, h));
}

// For these kinds SetActive leaves the table inactive, so Count stays -1 just as for a table never
// activated.
TEST(PointsGeoTable, ActiveIsIgnoredForDatabaseAndBinaryFileKinds) {
  for (TGeoTableType type : {gttDB, gttBinFile}) {
    TGeoTable table;
    table.SetGeoTableType(type);
    table.SetActive(true);
    EXPECT_FALSE(table.Active()) << "kind " << type;
    EXPECT_EQ(table.Count(), -1);
  }
}

TEST(PointsGeoTable, AddPointKeepsOrderSequenceAndValues) {
  TGeoTable table = ActiveTable();
  EXPECT_TRUE(table.AddPoint("10", "słup", 5500123.45, 7500456.78, 102.3));
  EXPECT_FALSE(table.AddPoint("", "X", 1, 1, 1)) << "a point without a number is left out";
  EXPECT_TRUE(table.AddPoint("11", "", kNoValue, kNoValue, 99.5));
  ASSERT_EQ(table.Count(), 2);

  std::string nr, code;
  double x, y, h;
  ASSERT_TRUE(table.GetPoint(1, nr, code, x, y, h));
  EXPECT_EQ(nr, "10");
  EXPECT_EQ(code, "słup");
  EXPECT_DOUBLE_EQ(x, 5500123.45);
  EXPECT_DOUBLE_EQ(y, 7500456.78);
  EXPECT_DOUBLE_EQ(h, 102.3);
  // Seq counts accepted points only: the rejected numberless point takes no sequence, so "11" gets
  // Seq 2, not 3.
  EXPECT_EQ(table.Point(1)->Seq, 1);
  EXPECT_EQ(table.Point(2)->Seq, 2);

  // A point added with only a height keeps X and Y missing.
  ASSERT_TRUE(table.GetPoint(2, nr, code, x, y, h));
  EXPECT_EQ(x, kNoValue);
  EXPECT_EQ(y, kNoValue);
  EXPECT_EQ(h, 99.5);
}

// With one point, only index 1 is valid. Every miss resets all five outputs to empty or kNoValue
// rather than leaving the caller's old values.
TEST(PointsGeoTable, GetPointOutsideTheListResetsTheOutputs) {
  TGeoTable table = ActiveTable();
  table.AddPoint("A", "k", 1, 2, 3);
  for (int index : {0, -1, 2, 1000}) {
    std::string nr = "old", code = "old";
    double x = 7, y = 7, h = 7;
    EXPECT_FALSE(table.GetPoint(index, nr, code, x, y, h)) << index;
    EXPECT_EQ(nr, "");
    EXPECT_EQ(code, "");
    EXPECT_EQ(x, kNoValue);
    EXPECT_EQ(y, kNoValue);
    EXPECT_EQ(h, kNoValue);
  }
}

// The number keeps its first 20 characters and the code its first 10, counted as characters rather
// than bytes. For example, "źdźbło-trawy" (12 characters) becomes "źdźbło-tra", and no two-byte
// letter is split.
TEST(PointsGeoTable, NumbersAndCodesAreCutByCharacters) {
  TGeoTable table = ActiveTable();
  // 25 characters, of which the Polish letters take two bytes each.
  const std::string longNr = "ŁĄKA-ŻÓŁW-ŚĆ-1234567890ab";
  const std::string first20 = "ŁĄKA-ŻÓŁW-ŚĆ-1234567";
  ASSERT_TRUE(table.AddPoint(longNr, "źdźbło-trawy", 1, 2, 3));
  EXPECT_EQ(table.Point(1)->Nr, first20);
  EXPECT_EQ(table.Point(1)->Code, "źdźbło-tra");

  // Lookup compares against the stored, shortened number, so the full 25-character number is not
  // found.
  EXPECT_FALSE(table.Locate(longNr)) << "the whole number was not stored";
  EXPECT_TRUE(table.Locate(first20));
  EXPECT_EQ(table.RecNo(), 1);
}

// "P1" appears at records 1 and 3. Matching needs the same case, the same length and no trailing
// blank, and FindPoint returns record 1.
TEST(PointsGeoTable, LocateIsExactCaseSensitiveAndFirstWins) {
  TGeoTable table = ActiveTable();
  table.AddPoint("P1", "first", 1, 1, 1);
  table.AddPoint("P2", "", 2, 2, 2);
  table.AddPoint("P1", "second", 9, 9, 9);

  EXPECT_FALSE(table.Locate("p1"));
  EXPECT_FALSE(table.Locate("P"));
  EXPECT_FALSE(table.Locate("P1 "));
  EXPECT_TRUE(table.Locate("P2"));
  EXPECT_EQ(table.RecNo(), 2);

  std::string code;
  double x, y, h;
  ASSERT_TRUE(table.FindPoint("P1", code, x, y, h));
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_EQ(code, "first");
  EXPECT_EQ(x, 1);

  code = "old";
  x = y = h = 0;
  EXPECT_FALSE(table.FindPoint("P3", code, x, y, h));
  EXPECT_EQ(code, "");
  EXPECT_EQ(x, kNoValue);
  EXPECT_EQ(h, kNoValue);
}

TEST(PointsGeoTable, FirstWinsHoldsAcrossManyPointsAndAfterClear) {
  TGeoTable table = ActiveTable();
  // i % 1000 gives each number five times, and the first point numbered n is added at i = n. So x
  // == n and RecNo == n + 1 hold only if later duplicates never replace the first in the lookup.
  for (int i = 0; i < 5000; ++i) table.AddPoint(std::to_string(i % 1000), "", i, 0, 0);
  ASSERT_EQ(table.Count(), 5000);
  for (int n : {0, 1, 499, 999}) {
    std::string code;
    double x, y, h;
    ASSERT_TRUE(table.FindPoint(std::to_string(n), code, x, y, h)) << n;
    EXPECT_EQ(x, n) << "the first point numbered " << n;
    EXPECT_EQ(table.RecNo(), n + 1);
  }

  // After Clear the sequence also restarts: the next point added gets Seq 1.
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_FALSE(table.Locate("1")) << "Clear empties the index too";
  table.AddPoint("1", "", 42, 0, 0);
  std::string code;
  double x, y, h;
  ASSERT_TRUE(table.FindPoint("1", code, x, y, h));
  EXPECT_EQ(x, 42);
  EXPECT_EQ(table.Point(1)->Seq, 1);
}

TEST(PointsGeoTable, LoadFromFileAddsTheNumberedPointsAndAlwaysSucceeds) {
  test::FixtureFolder folder;
  // The file mixes a header, decimal commas, a line without a number and semicolon separators.
  const std::string file = folder.Write("katalog.txt",
                                        "Nr X Y H\n"
                                        "P1 5500123,45 7500456,78 102,3\n"
                                        "5500000.10 7500000.20\n"  // no number: left out
                                        "P2;5500200.00;7500300.00\n");
  TGeoTable table = ActiveTable();
  PointReadReport report;
  EXPECT_TRUE(table.LoadFromFile(file, report));
  // pointCount counts the three points the reader delivered, including the numberless one. The
  // table keeps only the two with numbers.
  EXPECT_EQ(report.pointCount, 3);
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.Point(1)->Nr, "P1");
  EXPECT_EQ(table.Point(2)->Nr, "P2");
  EXPECT_EQ(table.Point(2)->H, kNoValue);

  // A missing file still returns true, and the table keeps its points because loading does not
  // clear it first.
  EXPECT_TRUE(table.LoadFromFile(folder.PathOf("missing.txt")));
  EXPECT_EQ(table.Count(), 2);
}

}  // namespace
}  // namespace pelmorant
