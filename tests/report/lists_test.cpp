// Averaging of repeated measurements, the control list and the coordinate
// list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/numbers.h"
#include "report/lists.h"
#include "report/report_fixture.h"
#include "temp_folder.h"

namespace pelmorant {
namespace {

using testing::CoordinateRows;
using testing::Joined;
using testing::RunReport;

// `name` is a literal: the point keeps a view of it.
MeasuredPoint P(std::string_view name, double x, double y, double h = kNoValue, double mp = 0.01,
                double mh = 0.02) {
  // The second field is left empty. Heights default to kNoValue, so a point made without h has no
  // height.
  return {name, "", x, y, h, mp, mh};
}

// The grouping rule written the plain way: every later entry compared with
// the group's first.
std::vector<std::vector<std::size_t>> PairwiseGroups(const std::vector<MeasuredPoint>& pts, double r,
                                                     bool useH) {
  std::vector<std::vector<std::size_t>> groups;
  // taken marks the points already placed, so each point joins one group only: the first group
  // whose start lies within r of it.
  std::vector<bool> taken(pts.size());
  for (std::size_t s = 0; s < pts.size(); ++s) {
    if (taken[s]) continue;
    std::vector<std::size_t> g{s};
    for (std::size_t j = s + 1; j < pts.size(); ++j) {
      if (taken[j]) continue;
      // The 3D distance is used only with useH and a height on both points; otherwise the plane
      // distance decides.
      const bool both = useH && HasValue(pts[s].h) && HasValue(pts[j].h);
      const double d = both ? Distance3D(pts[s].x, pts[s].y, pts[s].h, pts[j].x, pts[j].y, pts[j].h)
                            : Distance2D(pts[s].x, pts[s].y, pts[j].x, pts[j].y);
      // The test is inclusive: a point exactly r from the group's first still joins, and with r =
      // 0 only coinciding points group.
      if (d <= r) g.push_back(j);
    }
    for (auto j : g) taken[j] = true;
    // Groups come out in the order of their first member, and members in index order, which is
    // what Lists must match.
    groups.push_back(g);
  }
  return groups;
}

// The groups one list each.
std::vector<std::vector<std::size_t>> Lists(const RepeatedGroups& groups) {
  std::vector<std::vector<std::size_t>> lists;
  for (std::size_t g = 0; g < groups.Count(); ++g) {
    const auto group = groups.Group(g);
    lists.emplace_back(group.begin(), group.end());
  }
  return lists;
}

TEST(Averaging, MembersAreComparedWithTheFirstOnly) {
  // A, B, C on a line 0.03 m apart: C is 0.06 m from A.
  const std::vector<MeasuredPoint> pts = {P("A", 100, 200), P("B", 100.03, 200), P("C", 100.06, 200)};
  const auto groups = GroupRepeatedMeasurements(pts, 0.05, true);
  // B is 0.03 from A and joins. C is 0.03 from B but 0.06 from A, above 0.05, so it starts a group
  // of its own.
  EXPECT_EQ(Lists(groups), (std::vector<std::vector<std::size_t>>{{0, 1}, {2}}));
}

TEST(Averaging, HeightCountsOnlyWithTheOption) {
  const std::vector<MeasuredPoint> pts = {P("A", 100, 200, 50.0), P("A", 100.01, 200, 50.2)};
  // The heights differ by 0.2, so the 3D distance of about 0.2002 exceeds 0.05. In the plane the
  // two are only 0.01 apart.
  EXPECT_EQ(GroupRepeatedMeasurements(pts, 0.05, true).Count(), 2u);
  EXPECT_EQ(GroupRepeatedMeasurements(pts, 0.05, false).Count(), 1u);
  // Without a height on one side the plane distance decides.
  const std::vector<MeasuredPoint> noH = {P("A", 100, 200, 50.0), P("A", 100.01, 200)};
  EXPECT_EQ(GroupRepeatedMeasurements(noH, 0.05, true).Count(), 1u);
}

TEST(Averaging, ZeroRadiusGroupsOnlyCoincidingPoints) {
  const std::vector<MeasuredPoint> pts = {P("A", 1, 2), P("B", 1, 2), P("C", 1, 2.0001)};
  // A and B coincide, while C is 0.0001 off, more than a zero radius allows.
  EXPECT_EQ(GroupRepeatedMeasurements(pts, 0, false).Count(), 2u);
}

TEST(Averaging, IndexedGroupingEqualsThePairwiseRule) {
  // A fixed seed gives the same 1500 points on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> coord(0, 2.0), height(10, 10.1), pick(0, 1);
  for (double radius : {0.0, 0.05, 0.13, 0.5}) {
    for (bool useH : {false, true}) {
      std::vector<MeasuredPoint> pts;
      for (int i = 0; i < 1500; ++i) {
        // Clusters of near points and some exact repeats, with and without heights.
        const double x = 5785000 + std::round(coord(rng) * 20) / 20 + (pick(rng) < 0.3 ? 0 : coord(rng) / 50);
        const double y = 7500000 + std::round(coord(rng) * 20) / 20;
        pts.push_back(P("p", x, y, pick(rng) < 0.2 ? kNoValue : height(rng)));
      }
      // The lists must agree in group order and member order, not just in how the points are
      // split.
      EXPECT_EQ(Lists(GroupRepeatedMeasurements(pts, radius, useH)), PairwiseGroups(pts, radius, useH))
          << "radius " << radius << " useH " << useH;
    }
  }
}

// A GNSS point as the file stores it: the errors in the epoch record before
// the store record.
StringList Shot(const std::string& name, const std::string& north, const std::string& east,
                const std::string& elevation, const char* horizontal = "0.010",
                const char* vertical = "0.020") {
  // An empty elevation leaves the EL field out, which gives a point with no height.
  std::string store = "GS,PN" + name + ",N " + north + ",E " + east;
  if (!elevation.empty()) store += ",EL" + elevation;
  return {std::string("EP,RH") + horizontal + ",RV" + vertical, store};
}

StringList Job(std::initializer_list<StringList> parts) {
  StringList raw;
  for (const auto& p : parts) raw.insert(raw.end(), p.begin(), p.end());
  return raw;
}

// The text of the report from the line `title` on.
std::string From(const StringList& lines, const std::string& title) {
  const auto at = std::find(lines.begin(), lines.end(), title);
  // A missing title gives a text that names it, so the failing comparison shows what was sought.
  return at == lines.end() ? "(no " + title + ")\n" : Joined(StringList(at, lines.end()));
}

TEST(AveragedPoints, GroupIsListedAndReplacesItsMembers) {
  ReportOptions options;
  options.CheckBoxAvCoord = true;
  // The radius is written with a decimal comma. Points 1 and 1a lie sqrt(0.02² + 0.04² + 0.06²),
  // about 0.075, apart and are grouped; point 2 is not.
  options.ValEditACRadius = "0,1";
  const StringList raw = Job({Shot("1", "100.00", "200.00", "50.00"), Shot("2", "300", "400", "60"),
                              Shot("1a", "100.02", "200.04", "50.06")});
  // The average of 1 and 1a is 100.010, 200.020, 50.030. Each member row shows its offset from it:
  // -0.010 and -0.020 give o.poz. sqrt(0.0001 + 0.0004), which is 0.022.
  const StringList expected = {
      "Wykaz uśrednionych współrzędnych płaskich i wysokości",
      "",
      "Nr           x            y            h        odch.x odch.y o.poz. odch.h",
      "1            100.000      200.000      50.000   -0.010 -0.020  0.022 -0.030 ",
      "1a           100.020      200.040      50.060    0.010  0.020  0.022  0.030 ",
      "1            100.010      200.020      50.030    (punkt uśredniony)",
  };
  EXPECT_EQ(From(RunReport(raw, options), expected[0]), Joined(expected));
  // The coordinate list has the average in place of the group, at the place
  // of its first member.
  EXPECT_EQ(CoordinateRows(raw, options),
            (StringList{"1            100.010      200.020      50.030   0.010  0.020  ",
                        "2            300.000      400.000      60.000   0.010  0.020  "}));
}

TEST(AveragedPoints, WeightedAverageAndAGroupWithoutHeights) {
  ReportOptions options;
  options.CheckBoxAvCoord = true;
  // With weights 4 and 1, x is (4 · 100.00 + 100.03) / 5 = 100.006.
  options.CheckBoxAvCoordUseRMS = true;
  // The 99 marker of the antenna height: points without heights.
  const StringList raw = Job({{"AH,DCROVER,MA99"}, Shot("1", "100.00", "200", "", "0.01"),
                              Shot("1", "100.03", "200", "", "0.02")});
  // Weights 1/0.01² and 1/0.02²: 4:1. The error is (1/0.01 + 1/0.02) over
  // the sum of the weights, 0.012.
  EXPECT_EQ(RunReport(raw, options).back(),
            "1            100.006      200.000                (punkt uśredniony)");
  // No h is shown. The error 0.012 fills the position column and the height column stays blank.
  EXPECT_EQ(CoordinateRows(raw, options),
            (StringList{"1            100.006      200.000               0.012         "}));
}

TEST(ControlList, ControlShotsAreComparedWithKnownPoints) {
  // Only shots whose names end in an apostrophe are compared with the DE point of the same name.
  // 12 itself is not listed, and 14' has no known point and gives no row.
  const StringList raw = Job({{"DE,PN12,N 1000.000,E 2000.000,EL0.000",
                               "DE,PN13,N 1100.000,E 2100.000,EL101.500"},
                              Shot("12", "1000.1", "2000.1", "101"),
                              Shot("12'", "1000.012", "1999.991", "100.2"),
                              Shot("13'", "1100.003", "2100.004", "101.52"),
                              Shot("14'", "1", "2", "")});
  // 12' differs by 0.012 and -0.009, which gives o.poz. sqrt(0.000144 + 0.000081) = 0.015. It has
  // no odch.h because point 12 shows no height, while 13' gives 0.020.
  const StringList expected = {
      "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego",
      "Nr           x            y            h        odch.x odch.y o.poz. odch.h",
      "12           1000.000     2000.000               (współrzędne katalogowe)",
      "12'          1000.012     1999.991     100.200   0.012 -0.009  0.015        ",
      "13           1100.000     2100.000     101.500   (współrzędne katalogowe)",
      "13'          1100.003     2100.004     101.520   0.003  0.004  0.005  0.020 ",
  };
  EXPECT_EQ(From(RunReport(raw), expected[0]), Joined(expected));
}

TEST(ControlList, ReadsTheAttachedFile) {
  test::TempFolder folder;
  // The attached file holds a name, x, y and h separated by blanks.
  test::WriteBytes(folder / "attached.txt", "7 500.000 600.000 10.000\n");
  testing::FixedEnvironment env;
  TGpsRawReport report;
  report.AttachedCoordFile = (folder / "attached.txt").string();
  testing::SetRawLines(report, Shot("7'", "500.010", "600.000", "10.010"));
  const StringList lines = SplitLines(testing::GenerateText(report, {}, {"$RAPORT"}, env));
  const std::string title = "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego";
  // The attached point 7 is listed as known, and 7' is compared with it: 0.010 in x and in h.
  EXPECT_EQ(From(lines, title),
            Joined({title, "Nr           x            y            h        odch.x odch.y o.poz. odch.h",
                    "7            500.000      600.000      10.000    (współrzędne katalogowe)",
                    "7'           500.010      600.000      10.010    0.010  0.000  0.010  0.010 "}));
}

TEST(CoordinateList, WithAndWithoutErrors) {
  const StringList raw =
      Job({{"EP,RH0.012,RV0.018", "GS,PN1,N 5785264.5753,E 7500822.701,EL115.872,--KRAW",
            "AH,DCROVER,MA99", "GS,PN2,N 5785278.1,E 7500841.6"}});
  ReportOptions options;
  // Point 1's errors come from the EP record before it, its north is rounded to 5785264.575 and
  // its code comes from the trailing comment. Point 2 has no height after the MA99 marker.
  EXPECT_EQ(RunReport(raw, options, {"$WYKAZ_WSP"}),
            (StringList{"", "Nr           x            y            h        Rms2D  Rms1D  Kod",
                        "1            5785264.575  7500822.701  115.872  0.012  0.018  KRAW",
                        "2            5785278.100  7500841.600           0.001         "}));
  // Turning this option off drops the Rms2D and Rms1D columns. Line [2] is point 1's row, after
  // the blank line and the header.
  options.CheckBoxPtLstRMS = false;
  EXPECT_EQ(RunReport(raw, options, {"$WYKAZ_WSP"})[2],
            "1            5785264.575  7500822.701  115.872  KRAW");
}

}  // namespace
}  // namespace pelmorant
