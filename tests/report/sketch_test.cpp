// The sketch of the points: what a run hands out as measured, the model
// built from it (kinds, lines, base stations near and far), and the drawing
// (labels apart, coordinate ticks, scale, the arrow to a far base).
#include "report/sketch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "geodesy/grids.h"
#include "report/report_fixture.h"
#include "report/report_fonts.h"

namespace pelmorant {
namespace {

using testing::FixedEnvironment;
using testing::SetRawLines;

// What one run of `raw` measured.
SurveyOutline Measured(const StringList& raw, bool record = true) {
  TGpsRawReport report;
  SetRawLines(report, raw);
  report.RecordOutline = record;
  DiscardingWriter discard;
  return report.GenerateReport(ReportOptions(), {"$RAPORT"}, FixedEnvironment(), discard).outline;
}

// A GNSS point, a traverse of two setups and a localization control point.
const StringList kJob = {
    "BP,PNREF1,LA52.2418000000,LN16.5530000000,EL110.0000",
    "EP,LA52.2422433400,LN16.5537606080,HT106.279",
    "GS,PN201,N 5808639.8080,E 6426991.7776,EL72.1150",
    "DE,PN1001,N 5788210.412,E 7498150.237,EL98.412",
    "DE,PN1002,N 5788350.118,E 7498402.905,EL99.113",
    "LS,HI1.562,HR1.800",
    "OC,OP1001,N 5788210.412,E 7498150.237,EL98.412",
    "BK,OP1001,BP1002,BS0.0000,BC0.0000",
    "BD,OP1001,FP1002,AR0.0000,ZE99.7930,SD288.723",
    "SS,OP1001,FP1,AR7.5087,ZE99.5613,SD86.631,--BUD",
    "SS,OP1001,FP2001,AR53.6446,ZE100.0669,SD255.982,--ST",
    "OC,OP2001,N 5788125.634,E 7498391.772,EL97.905",
    "SS,OP2001,FP9,AR1.0000,ZE100.0000,SD10.000",
    "CT,PN101,DM4,RH0.0123,RV-0.0051",
    "RP,PN101,N 5784430.145,E 7501027.968,EL103.062",
};

TEST(SurveyOutline, TheRunHandsOutWhatWasMeasured) {
  const SurveyOutline outline = Measured(kJob);
  ASSERT_EQ(outline.gnss.size(), 1u);
  EXPECT_EQ(outline.gnss[0].name, "201");
  EXPECT_DOUBLE_EQ(outline.gnss[0].x, 5808639.808);
  EXPECT_DOUBLE_EQ(outline.gnss[0].y, 6426991.7776);
  EXPECT_NEAR(outline.gnss[0].latDeg, 52 + 24 / 60.0 + 22.4334 / 3600, 1e-9);

  ASSERT_EQ(outline.stations.size(), 2u);
  const OutlineStation& first = outline.stations[0];
  EXPECT_EQ(first.name, "1001");
  EXPECT_EQ(first.backsight.name, "1002");
  EXPECT_DOUBLE_EQ(first.backsight.x, 5788350.118);
  ASSERT_EQ(first.shots.size(), 2u);
  // The coordinates of the report's row of shot 1 (tests/data/golden/ts_traverse.txt).
  EXPECT_EQ(first.shots[0].name, "1");
  EXPECT_NEAR(first.shots[0].x, 5788243.118, 0.0005);
  EXPECT_NEAR(first.shots[0].y, 7498230.455, 0.0005);
  // The second setup has no backsight: its shots have no coordinates.
  EXPECT_TRUE(outline.stations[1].backsight.name.empty());
  EXPECT_TRUE(outline.stations[1].shots.empty());

  ASSERT_EQ(outline.control.size(), 1u);
  EXPECT_EQ(outline.control[0].name, "101");
  ASSERT_EQ(outline.bases.size(), 1u);
  EXPECT_EQ(outline.bases[0].name, "REF1");
  EXPECT_NEAR(outline.bases[0].lonDeg, 16 + 55 / 60.0 + 30 / 3600.0, 1e-9);

  // A run that draws no sketch keeps nothing.
  const SurveyOutline unrecorded = Measured(kJob, false);
  EXPECT_TRUE(unrecorded.gnss.empty() && unrecorded.stations.empty() && unrecorded.bases.empty());
}

// Coordinates beyond any survey's range (a damaged record) are no plane
// coordinates: the sketch would otherwise be drawn around them.
TEST(SurveyOutline, CoordinatesBeyondAnySurveyAreNoPlaneCoordinates) {
  const SurveyOutline outline = Measured({
      "GS,PN1,N 6426986240000000000,E 6426986.24,EL72.1",
      "OC,OP3,N 5788210.412,E 1000000000000,EL98.412",
  });
  ASSERT_EQ(outline.gnss.size(), 1u);
  EXPECT_FALSE(outline.gnss[0].HasPlane());
  ASSERT_EQ(outline.stations.size(), 1u);
  EXPECT_FALSE(outline.stations[0].HasPlane());
  EXPECT_FALSE(outline.HasPlaneCoordinates());
}

TEST(SketchModel, KindsLinesAndPointsWithoutPlaneCoordinates) {
  SurveyOutline outline(true);
  outline.AddGnssPoint("7", "100.0", "200.0", "", "");
  outline.AddGnssPoint("7'", "100.01", "200.0", "", "");  // a control shot
  outline.AddGnssPoint("8", "", "", "52.3000", "21.0000");  // no plane coordinates
  outline.AddStation("S1", "50.0", "50.0");
  outline.SetBacksight("K1", 90.0, 50.0);
  outline.AddShot("12", 60.0, 55.0);
  outline.AddStation("S1", "50.0", "50.0");  // set up again
  outline.SetBacksight("K1", 90.0, 50.0);
  SketchModel model = BuildSketch(outline, "'");

  std::map<std::string, int> kinds;
  for (const auto& m : model.marks) kinds[m.name] = static_cast<int>(m.kind);
  using K = SketchModel::MarkKind;
  const std::map<std::string, int> expected = {{"7", int(K::kGnss)},     {"7'", int(K::kControl)},
                                               {"S1", int(K::kStation)}, {"K1", int(K::kControl)},
                                               {"12", int(K::kShot)}};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(model.marks.size(), expected.size()) << "the same station and backsight drawn twice";
  int shotLines = 0, backsightLines = 0;
  for (const auto& s : model.segments) {
    shotLines += s.style == SketchStyle::kShotLine;
    backsightLines += s.style == SketchStyle::kBacksightLine;
  }
  EXPECT_EQ(shotLines, 1);
  EXPECT_EQ(backsightLines, 2);

  // Without plane coordinates there is nothing to draw.
  SurveyOutline geographic(true);
  geographic.AddGnssPoint("1", "", "", "52.3000", "21.0000");
  geographic.AddGnssPoint("2", "0", "0", "52.3001", "21.0000");  // a job without a projection
  geographic.AddBase("B", 52.3, 21.1);
  EXPECT_TRUE(BuildSketch(geographic, "'").Empty());
  EXPECT_FALSE(geographic.HasPlaneCoordinates());
}

// Points of the PL-2000 zone 7 grid with their geodetic coordinates, as a
// receiver gives both.
class BasePlacement : public ::testing::Test {
 protected:
  GridSystemParams grid;
  SurveyOutline outline{true};

  void SetUp() override { ASSERT_TRUE(LoadSystemParameters("2000/7", grid)); }
  void AddPoint(const std::string& name, double x, double y) {
    const LatLon p = GridToGeodetic(grid, x, y);
    outline.AddGnssPoint(name, std::to_string(x), std::to_string(y), Packed(p.latDeg),
                         Packed(p.lonDeg));
  }
  void AddBase(const std::string& name, double x, double y) {
    const LatLon p = GridToGeodetic(grid, x, y);
    outline.AddBase(name, p.latDeg, p.lonDeg);
  }
  // Packed degrees D.MMSSsssss, as the LA and LN fields hold them.
  static std::string Packed(double deg) {
    const double d = std::floor(deg), m = std::floor((deg - d) * 60);
    const double s = ((deg - d) * 60 - m) * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f.%02.0f%010.7f", d, m, s);
    std::string packed = text;
    packed.erase(packed.find('.', packed.find('.') + 1), 1);  // the seconds' point goes
    return packed;
  }
};

TEST_F(BasePlacement, ANearBaseIsAPointAndAFarOneAnArrowWithItsDistance) {
  // A work area of 300 m by 200 m in Warsaw.
  AddPoint("1", 5785000, 7500000);
  AddPoint("2", 5785300, 7500050);
  AddPoint("3", 5785100, 7500200);
  AddBase("NEAR", 5785150, 7500260);       // 60 m beside the area
  AddBase("FAR", 5785000 + 6000, 7500000 + 8000);  // 10 km north-east
  AddBase("FAR2", 5785000 + 6300, 7500000 + 8200);  // the same direction
  AddBase("SOUTH", 5785000 - 20000, 7500100);
  const SketchModel model = BuildSketch(outline, "'");

  const auto near = std::find_if(model.marks.begin(), model.marks.end(),
                                 [](const auto& m) { return m.name == "NEAR"; });
  ASSERT_NE(near, model.marks.end());
  EXPECT_EQ(near->kind, SketchModel::MarkKind::kBase);
  // The geodetic position carried into the grid by the fit to the points.
  EXPECT_NEAR(near->x, 5785150, 0.05);
  EXPECT_NEAR(near->y, 7500260, 0.05);

  ASSERT_EQ(model.farBases.size(), 2u);
  const auto& far = model.farBases[0];
  EXPECT_EQ(far.name, "FAR");
  EXPECT_EQ(far.others, 1) << "FAR2 lies in the same direction";
  // The distance from the middle of the work area, to a decimetre in 10 km.
  EXPECT_NEAR(far.distanceM, std::hypot(5791000 - 5785150.0, 7508000 - 7500100.0), 0.1);
  EXPECT_NEAR(far.x, 5791000, 0.1);
  EXPECT_NEAR(far.y, 7508000, 0.1);
  EXPECT_EQ(model.farBases[1].name, "SOUTH");
  EXPECT_NEAR(model.farBases[1].x, 5765000, 0.5);
  EXPECT_NEAR(model.farBases[1].y, 7500100, 0.5);
}

// Keeps what is drawn.
class RecordingCanvas : public SketchCanvas {
 public:
  struct Written {
    PagePoint at;
    std::string text;
    double size;
    SketchStyle style;
    TextAnchor anchor;
    double angle;
  };
  struct Shape {
    SketchStyle style;
    std::vector<PagePoint> points;
  };
  void Line(PagePoint from, PagePoint to, SketchStyle style) override {
    shapes.push_back({style, {from, to}});
  }
  void Polygon(std::span<const PagePoint> corners, SketchStyle style) override {
    shapes.push_back({style, {corners.begin(), corners.end()}});
  }
  void Circle(PagePoint centre, double, SketchStyle style) override {
    shapes.push_back({style, {centre}});
  }
  void Text(PagePoint at, std::string_view text, double size, SketchStyle style, TextAnchor anchor,
            double angle) override {
    texts.push_back({at, std::string(text), size, style, anchor, angle});
  }
  std::vector<Written> texts;
  std::vector<Shape> shapes;
};

struct Box {
  double x0, y0, x1, y1;
};

class SketchDrawing : public ::testing::Test {
 protected:
  EstimatedMeasure measure;
  SketchTexts texts = SketchTexts::FromMessages();
  RecordingCanvas canvas;

  void Draw(const SketchModel& model, double width = 500, double height = 500) {
    DrawSketch(model, texts, measure, canvas, width, height);
  }
  std::vector<const RecordingCanvas::Written*> Labels(SketchStyle style = SketchStyle::kLabel) const {
    std::vector<const RecordingCanvas::Written*> labels;
    for (const auto& t : canvas.texts)
      if (t.style == style) labels.push_back(&t);
    return labels;
  }
  Box BoxOf(const RecordingCanvas::Written& t) const {
    const double w = measure.Width(t.text, t.size, false);
    return {t.at.x, t.at.y - 0.76 * t.size, t.at.x + w, t.at.y + 0.24 * t.size};
  }
  static bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  }
};

TEST_F(SketchDrawing, LabelsNeverOverlapSymbolsOrEachOther) {
  SketchModel model;
  // A row of points a metre apart (too close to name them all at this
  // scale), a grid of points 8 m apart, and one point far from the others.
  for (int i = 0; i < 30; ++i)
    model.marks.push_back({SketchModel::MarkKind::kGnss, 1000, 2000.0 + i, "R" + std::to_string(i)});
  for (int i = 0; i < 16; ++i)
    model.marks.push_back({SketchModel::MarkKind::kShot, 1060 + 8.0 * (i / 4), 2000 + 8.0 * (i % 4),
                           "G" + std::to_string(i)});
  model.marks.push_back({SketchModel::MarkKind::kControl, 1100, 2100, "LONE"});
  Draw(model);

  const auto labels = Labels();
  std::vector<PagePoint> symbols;
  for (const auto& s : canvas.shapes)
    if (s.style == SketchStyle::kGnss || s.style == SketchStyle::kShot || s.style == SketchStyle::kControl)
      symbols.push_back(s.points.size() == 1 ? s.points[0] : s.points[0]);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Box a = BoxOf(*labels[i]);
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(Overlap(a, BoxOf(*labels[j]))) << labels[i]->text << " / " << labels[j]->text;
    for (const PagePoint& p : symbols)
      EXPECT_FALSE(p.x > a.x0 && p.x < a.x1 && p.y > a.y0 && p.y < a.y1) << labels[i]->text;
  }
  std::set<std::string> named;
  for (const auto* l : labels) named.insert(l->text);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(named.count("G" + std::to_string(i))) << "G" << i;
  EXPECT_TRUE(named.count("LONE"));
  EXPECT_LT(named.size(), model.marks.size()) << "the row is too dense to name every point";
}

TEST_F(SketchDrawing, TheFrameCarriesPlaneCoordinatesNorthUpAndTheScale) {
  SketchModel model;
  model.marks.push_back({SketchModel::MarkKind::kGnss, 5785000, 7500000, "A"});
  model.marks.push_back({SketchModel::MarkKind::kGnss, 5785400, 7500300, "B"});
  Draw(model, 500, 600);

  // x (north) values stand turned along the left side, rising up the page;
  // y (east) values stand under the frame, rising to the right.
  std::vector<std::pair<double, double>> north, east;  // value, page position
  std::string scale;
  for (const auto& t : canvas.texts) {
    if (t.style != SketchStyle::kCaption) continue;
    if (t.angle == 90) north.emplace_back(std::stod(t.text), t.at.y);
    else if (t.text.find_first_not_of("0123456789") == std::string::npos && t.text.size() > 4)
      east.emplace_back(std::stod(t.text), t.at.x);
    if (t.text.starts_with("Skala 1:")) scale = t.text;
  }
  ASSERT_GE(north.size(), 2u);
  ASSERT_GE(east.size(), 2u);
  const double step = north[1].first - north[0].first;
  for (std::size_t i = 1; i < north.size(); ++i) {
    EXPECT_DOUBLE_EQ(north[i].first - north[i - 1].first, step);
    EXPECT_LT(north[i].second, north[i - 1].second) << "north is up";
  }
  EXPECT_EQ(std::fmod(north[0].first, step), 0);
  for (std::size_t i = 1; i < east.size(); ++i) EXPECT_GT(east[i].second, east[i - 1].second);
  EXPECT_TRUE(north.front().first <= 5785000 + step && north.back().first >= 5785400 - step);
  // The page distance of two ticks is their ground distance at the scale.
  ASSERT_TRUE(scale.starts_with("Skala 1:"));
  const double denominator = std::stod(scale.substr(8));
  const double ptPerM = 1000 / denominator * 72 / 25.4;
  EXPECT_NEAR(north[0].second - north[1].second, step * ptPerM, 0.01);
  const std::set<double> usual = {500, 1000, 2000, 2500, 5000, 10000};
  EXPECT_TRUE(usual.count(denominator)) << scale;
  // The north arrow's letter.
  EXPECT_TRUE(std::any_of(canvas.texts.begin(), canvas.texts.end(),
                          [](const auto& t) { return t.style == SketchStyle::kNorth && t.text == "N"; }));
}

// Points so far out that a step of the grid is lost in their rounding: the
// ticks are counted, not stepped through, so the drawing ends.
TEST_F(SketchDrawing, FarOutCoordinatesEndTheGrid) {
  SketchModel model;
  model.marks.push_back({SketchModel::MarkKind::kGnss, 6.4e18, 6.4e18, "A"});
  model.marks.push_back({SketchModel::MarkKind::kGnss, 6.4e18 + 3000, 6.4e18 + 3000, "B"});
  Draw(model);
  std::size_t captions = 0;
  for (const auto& t : canvas.texts) captions += t.style == SketchStyle::kCaption;
  EXPECT_LT(captions, 50u);
  EXPECT_FALSE(Labels().empty());
}

TEST_F(SketchDrawing, AFarBaseIsAnArrowOnTheFrameTowardsIt) {
  SketchModel model;
  model.marks.push_back({SketchModel::MarkKind::kGnss, 1000, 1000, "1"});
  model.marks.push_back({SketchModel::MarkKind::kGnss, 1100, 1100, "2"});
  // 9 km to the east.
  model.farBases.push_back({"WAT1", 1050, 10050, 9000, 0});
  Draw(model);
  const auto labels = Labels(SketchStyle::kFarBase);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "WAT1, 9.0 km");
  // The arrow's head points east at the right side of the frame.
  const auto head = std::find_if(canvas.shapes.begin(), canvas.shapes.end(), [](const auto& s) {
    return s.style == SketchStyle::kFarBase && s.points.size() == 3;
  });
  ASSERT_NE(head, canvas.shapes.end());
  const PagePoint tip = head->points[0];
  EXPECT_GT(tip.x, 500 - 20);
  EXPECT_GT(tip.x, head->points[1].x);
  // Every point label stays in the work area: the frame is not widened.
  for (const auto* l : Labels()) EXPECT_LT(l->at.x, 400) << l->text;
}

TEST(SketchSvg, IsADrawingWithTheNamesAsText) {
  SketchModel model;
  model.marks.push_back({SketchModel::MarkKind::kGnss, 1000, 1000, "P<1&2>"});
  model.marks.push_back({SketchModel::MarkKind::kStation, 1010, 1020, "Stanowisko ŁÓDŹ"});
  const std::string svg = SketchSvg(model, SketchTexts::FromMessages(), EstimatedMeasure(), 180);
  EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"180mm\""));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_NE(svg.find(">P&lt;1&amp;2&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Stanowisko ŁÓDŹ</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>Szkic pomiarowy</title>"), std::string::npos);
}

}  // namespace
}  // namespace pelmorant
