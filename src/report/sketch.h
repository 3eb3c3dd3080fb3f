// The sketch of the points: a drawing of what a run measured, in plane
// coordinates (x north up, y east to the right, as Polish grids are
// written), at a map scale, with the point labels placed apart, a scale
// bar, a north arrow, coordinate ticks on the frame and a legend. A base
// station far outside the work area is an arrow at the frame with its
// distance, not a point that shrinks everything else.
//
// The sketch is laid out once and drawn against SketchCanvas: the SVG
// canvas makes the drawing of the HTML report and of --sketch, the cairo
// canvas the page of the PDF report. Page units are points (1/72 inch),
// y down.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/survey_outline.h"

namespace pelmorant {

class TextMeasure;

// How a thing of the drawing looks; each canvas maps a style to its colours
// and strokes (SketchLook).
enum class SketchStyle {
  kGnss,           // a GNSS point: a filled circle
  kShot,           // a total-station side shot: an open circle
  kStation,        // a total-station setup: a square with a dot
  kControl,        // a control point: a filled triangle
  kBase,           // a base station in the work area: a diamond
  kShotLine,       // from a station to its shots
  kBacksightLine,  // from a station to its backsight, dashed
  kFrame,
  kTick,           // coordinate ticks and grid crosses
  kGridCross,
  kPanel,          // the white ground under the scale bar and north arrow
  kScaleDark,      // the scale bar's dark and light fields
  kScaleLight,
  kNorth,          // the north arrow
  kFarBase,        // the arrow to a base station outside the frame
  kLabel,          // point names
  kCaption,        // coordinate values, legend and scale texts
  kCount
};

struct SketchLook {
  const char* svgClass;  // the class of the SVG canvas
  unsigned fill;         // 0xRRGGBB, or kNone
  unsigned stroke;       // 0xRRGGBB, or kNone
  double strokeWidth;    // points
  double dash;           // dash and gap length, points; 0 for a solid line
  bool bold;             // for texts

  static constexpr unsigned kNone = 0xFFFFFFFF;
};
const SketchLook& LookOf(SketchStyle style);

struct PagePoint {
  double x = 0, y = 0;  // points, y down
};

enum class TextAnchor { kStart, kMiddle, kEnd };

class SketchCanvas {
 public:
  virtual ~SketchCanvas() = default;
  virtual void Line(PagePoint from, PagePoint to, SketchStyle style) = 0;
  // A closed polygon, filled and stroked as the style says.
  virtual void Polygon(std::span<const PagePoint> corners, SketchStyle style) = 0;
  virtual void Circle(PagePoint centre, double radius, SketchStyle style) = 0;
  // Text on its baseline at `at`, turned by `angleDeg` (counter-clockwise).
  virtual void Text(PagePoint at, std::string_view text, double sizePt, SketchStyle style,
                    TextAnchor anchor, double angleDeg = 0) = 0;
};

// What the sketch shows, in plane coordinates (metres).
struct SketchModel {
  enum class MarkKind { kShot, kGnss, kStation, kControl, kBase };
  struct Mark {
    MarkKind kind;
    double x, y;  // northing, easting
    std::string name;
  };
  struct Segment {
    SketchStyle style;  // kShotLine or kBacksightLine
    double x1, y1, x2, y2;
  };
  // A base station far from the work area: its position in the plane
  // (estimated from the GNSS points' geodetic and plane coordinates) and its
  // distance from the middle of the work area; bases in one direction share
  // an arrow (`others` more of them).
  struct FarBase {
    std::string name;
    double x, y;
    double distanceM;
    int others = 0;
  };

  std::vector<Mark> marks;
  std::vector<Segment> segments;
  std::vector<FarBase> farBases;

  bool Empty() const { return marks.empty(); }
};

// The model of what `outline` holds; a point named with `controlSuffix`
// (a control shot) is drawn as a control point. Empty when no point has
// plane coordinates.
SketchModel BuildSketch(const SurveyOutline& outline, std::string_view controlSuffix);

// The captions of the drawing, in the report's language.
struct SketchTexts {
  std::string gnss, shot, station, control, base, farBase;  // legend
  std::string scale;                               // "Skala 1:%s"
  std::string north;                               // "N"
  std::string title;                               // for the SVG's <title>

  // The captions of the message lookup (Msg), Polish by default.
  static SketchTexts FromMessages();
};

// Draws `model` into a `widthPt` by `heightPt` area.
void DrawSketch(const SketchModel& model, const SketchTexts& texts, const TextMeasure& measure,
                SketchCanvas& canvas, double widthPt, double heightPt);

// The height of the drawing for a given width that suits the shape of the
// work area (between half and one and a half times the width).
double SketchHeightFor(const SketchModel& model, double widthPt);

// The sketch as a self-contained SVG document (or an <svg> element to put
// in an HTML page), `widthMm` wide.
std::string SketchSvg(const SketchModel& model, const SketchTexts& texts,
                      const TextMeasure& measure, double widthMm);

}  // namespace pelmorant
