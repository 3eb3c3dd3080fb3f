// Averaging of repeated measurements, the control list and the coordinate
// list.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "report/lists.h"
#include "report/report_fixture.h"
#include "report/report_run.h"

namespace pelmorant {
namespace {

tsppoint P(std::string name, double x, double y, double h = kNoValue, double mp = 0.01,
           double mh = 0.02) {
  return {std::move(name), "", x, y, h, mp, mh};
}

// The grouping rule written the plain way: every later entry compared with
// the group's first.
std::vector<std::vector<std::size_t>> PairwiseGroups(const std::vector<tsppoint>& pts, double r,
                                                     bool useH) {
  std::vector<std::vector<std::size_t>> groups;
  std::vector<bool> taken(pts.size());
  for (std::size_t s = 0; s < pts.size(); ++s) {
    if (taken[s]) continue;
    std::vector<std::size_t> g{s};
    for (std::size_t j = s + 1; j < pts.size(); ++j) {
      if (taken[j]) continue;
      const bool both = useH && HasValue(pts[s].h) && HasValue(pts[j].h);
      const double d = both ? Distance3D(pts[s].x, pts[s].y, pts[s].h, pts[j].x, pts[j].y, pts[j].h)
                            : Distance2D(pts[s].x, pts[s].y, pts[j].x, pts[j].y);
      if (d <= r) g.push_back(j);
    }
    for (auto j : g) taken[j] = true;
    groups.push_back(g);
  }
  return groups;
}

TEST(Averaging, MembersAreComparedWithTheFirstOnly) {
  // A, B, C on a line 0.03 m apart: C is 0.06 m from A.
  const std::vector<tsppoint> pts = {P("A", 100, 200), P("B", 100.03, 200), P("C", 100.06, 200)};
  const auto groups = GroupRepeatedMeasurements(pts, 0.05, true);
  EXPECT_EQ(groups, (std::vector<std::vector<std::size_t>>{{0, 1}, {2}}));
}

TEST(Averaging, HeightCountsOnlyWithTheOption) {
  const std::vector<tsppoint> pts = {P("A", 100, 200, 50.0), P("A", 100.01, 200, 50.2)};
  EXPECT_EQ(GroupRepeatedMeasurements(pts, 0.05, true).size(), 2u);
  EXPECT_EQ(GroupRepeatedMeasurements(pts, 0.05, false).size(), 1u);
  // Without a height on one side the plane distance decides.
  const std::vector<tsppoint> noH = {P("A", 100, 200, 50.0), P("A", 100.01, 200)};
  EXPECT_EQ(GroupRepeatedMeasurements(noH, 0.05, true).size(), 1u);
}

TEST(Averaging, ZeroRadiusGroupsOnlyCoincidingPoints) {
  const std::vector<tsppoint> pts = {P("A", 1, 2), P("B", 1, 2), P("C", 1, 2.0001)};
  EXPECT_EQ(GroupRepeatedMeasurements(pts, 0, false).size(), 2u);
}

TEST(Averaging, IndexedGroupingEqualsThePairwiseRule) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> coord(0, 2.0), height(10, 10.1), pick(0, 1);
  for (double radius : {0.0, 0.05, 0.13, 0.5}) {
    for (bool useH : {false, true}) {
      std::vector<tsppoint> pts;
      for (int i = 0; i < 1500; ++i) {
        // Clusters of near points and some exact repeats, with and without heights.
        const double x = 5785000 + std::round(coord(rng) * 20) / 20 + (pick(rng) < 0.3 ? 0 : coord(rng) / 50);
        const double y = 7500000 + std::round(coord(rng) * 20) / 20;
        pts.push_back(P("p", x, y, pick(rng) < 0.2 ? kNoValue : height(rng)));
      }
      EXPECT_EQ(GroupRepeatedMeasurements(pts, radius, useH), PairwiseGroups(pts, radius, useH))
          << "radius " << radius << " useH " << useH;
    }
  }
}

class ListsFixture : public ::testing::Test {
 protected:
  testing::FixedEnvironment env;
  ReportOptions options;
  TGpsRawReport report{options, env};
  ReportRun run{report};
};

TEST_F(ListsFixture, AveragedGroupIsListedAndReplacesItsMembers) {
  options.ValEditACRadius = "0,1";
  report.MeasuredPoints = {P("1", 100.00, 200.00, 50.00), P("2", 300, 400), P("1a", 100.02, 200.04, 50.06)};
  WriteAveragedPoints(run);
  const StringList expected = {
      "Wykaz uśrednionych współrzędnych płaskich i wysokości",
      "",
      "Nr           x            y            h        odch.x odch.y o.poz. odch.h",
      "1            100.000      200.000      50.000   -0.010 -0.020  0.022 -0.030 ",
      "1a           100.020      200.040      50.060    0.010  0.020  0.022  0.030 ",
      "1            100.010      200.020      50.030    (punkt uśredniony)",
  };
  EXPECT_EQ(testing::Joined(report.ReportLines), testing::Joined(expected));
  ASSERT_EQ(report.MeasuredPoints.size(), 2u);
  EXPECT_EQ(report.MeasuredPoints[0].name, "1");
  EXPECT_NEAR(report.MeasuredPoints[0].x, 100.01, 1e-9);
  EXPECT_NEAR(report.MeasuredPoints[0].h, 50.03, 1e-9);
  EXPECT_EQ(report.MeasuredPoints[1].name, "2");
}

TEST_F(ListsFixture, WeightedAverageAndAGroupWithoutHeights) {
  options.CheckBoxAvCoordUseRMS = true;
  report.MeasuredPoints = {P("1", 100.00, 200, kNoValue, 0.01), P("1", 100.03, 200, kNoValue, 0.02)};
  WriteAveragedPoints(run);
  const tsppoint& a = report.MeasuredPoints.at(0);
  // Weights 1/0.01² and 1/0.02²: 4:1.
  EXPECT_NEAR(a.x, (4 * 100.00 + 100.03) / 5, 1e-9);
  EXPECT_NEAR(a.mp, (100 + 50) / (10000 + 2500.0), 1e-12);
  EXPECT_FALSE(HasValue(a.h));
  EXPECT_EQ(a.mh, 0);
  EXPECT_EQ(report.ReportLines.back(), "1            100.006      200.000                (punkt uśredniony)");
}

TEST_F(ListsFixture, ControlShotsAreComparedWithKnownPoints) {
  report.PointTable.AddPoint("12", "", 1000.000, 2000.000, 0);
  report.PointTable.AddPoint("13", "", 1100.000, 2100.000, 101.5);
  report.MeasuredPoints = {P("12", 1000.1, 2000.1, 101), P("12'", 1000.012, 1999.991, 100.2),
                           P("13'", 1100.003, 2100.004, 101.52), P("14'", 1, 2)};
  WriteControlList(run);
  const StringList expected = {
      "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego",
      "Nr           x            y            h        odch.x odch.y o.poz. odch.h",
      "12           1000.000     2000.000               (współrzędne katalogowe)",
      "12'          1000.012     1999.991     100.200   0.012 -0.009  0.015        ",
      "13           1100.000     2100.000     101.500   (współrzędne katalogowe)",
      "13'          1100.003     2100.004     101.520   0.003  0.004  0.005  0.020 ",
  };
  EXPECT_EQ(testing::Joined(report.ReportLines), testing::Joined(expected));
}

TEST_F(ListsFixture, ControlListReadsTheAttachedFile) {
  const auto file = std::filesystem::temp_directory_path() / "pelmorant_lists_attached.txt";
  std::ofstream(file) << "7 500.000 600.000 10.000\n";
  report.AttachedCoordFile = file.string();
  report.MeasuredPoints = {P("7'", 500.010, 600.000, 10.010)};
  WriteControlList(run);
  std::filesystem::remove(file);
  ASSERT_EQ(report.ReportLines.size(), 4u);
  EXPECT_EQ(report.ReportLines[2], "7            500.000      600.000      10.000    (współrzędne katalogowe)");
}

TEST_F(ListsFixture, CoordinateListWithAndWithoutErrors) {
  report.MeasuredPoints = {{"1", "KRAW", 5785264.5753, 7500822.701, 115.872, 0.012, 0.018},
                           {"2", "", 5785278.1, 7500841.6, kNoValue, 0.001, 0.001}};
  EXPECT_EQ(CoordinateList(run),
            (StringList{"", "Nr           x            y            h        Rms2D  Rms1D  Kod", "1            5785264.575  7500822.701  115.872  0.012  0.018  KRAW", "2            5785278.100  7500841.600           0.001         "}));
  options.CheckBoxPtLstRMS = false;
  EXPECT_EQ(CoordinateList(run)[2], "1            5785264.575  7500822.701  115.872  KRAW");
}

}  // namespace
}  // namespace pelmorant
