// The SVG canvas of the sketch: elements with the classes of their styles,
// the names as text (so they can be found and copied in a browser).
#include <cstdio>

#include "report/markup.h"
#include "report/sketch.h"

namespace pelmorant {
namespace {

// 72 points per inch over 25.4 mm per inch gives about 2.835 points per millimetre; for example,
// 100 mm becomes 283.46 pt.
constexpr double kPtPerMm = 72 / 25.4;

// kNone becomes the CSS keyword none; any other value is written as six zero-padded hex digits, so
// 0x00FF00 becomes #00ff00.
void AppendColour(std::string& out, unsigned rgb) {
  if (rgb == SketchLook::kNone) {
    out += "none";
    return;
  }
  char text[12];
  std::snprintf(text, sizeof text, "#%06x", rgb);
  out += text;
}

// The style sheet of the drawing, from the looks of the styles.
void AppendStyleSheet(std::string& out) {
  out += "<style>";
  // Each style gets one rule, in enum order, named by its svgClass; kCount only bounds the loop.
  for (int i = 0; i < static_cast<int>(SketchStyle::kCount); ++i) {
    const SketchLook& look = LookOf(static_cast<SketchStyle>(i));
    out += '.';
    out += look.svgClass;
    out += "{fill:";
    AppendColour(out, look.fill);
    out += ";stroke:";
    AppendColour(out, look.stroke);
    // A style with no stroke gets no width or join, so they are not emitted for nothing.
    if (look.stroke != SketchLook::kNone) {
      out += ";stroke-width:";
      AppendNumber(out, look.strokeWidth, 2);
      out += ";stroke-linejoin:round";
    }
    // A dash of 0 means a solid line; a single dasharray value makes the dash and the gap equally
    // long.
    if (look.dash > 0) {
      out += ";stroke-dasharray:";
      AppendNumber(out, look.dash, 2);
    }
    out += '}';
  }
  // Texts are filled only, whatever the style strokes.
  out += "text{stroke:none}.sk-n{font-weight:bold}</style>";
}

// Appends each element to the string it was given, so that string must outlive the canvas.
class SvgCanvas : public SketchCanvas {
 public:
  explicit SvgCanvas(std::string& out) : out_(out) {}

  void Line(PagePoint from, PagePoint to, SketchStyle style) override {
    out_ += "<line x1=\"";
    AppendNumber(out_, from.x);
    out_ += "\" y1=\"";
    AppendNumber(out_, from.y);
    out_ += "\" x2=\"";
    AppendNumber(out_, to.x);
    out_ += "\" y2=\"";
    AppendNumber(out_, to.y);
    // Class closes the quote of the last attribute, so every shape method must end with an
    // attribute value still open.
    Class(style);
  }
  void Polygon(std::span<const PagePoint> corners, SketchStyle style) override {
    out_ += "<polygon points=\"";
    for (std::size_t i = 0; i < corners.size(); ++i) {
      if (i > 0) out_ += ' ';
      AppendNumber(out_, corners[i].x);
      out_ += ',';
      AppendNumber(out_, corners[i].y);
    }
    Class(style);
  }
  void Circle(PagePoint centre, double radius, SketchStyle style) override {
    out_ += "<circle cx=\"";
    AppendNumber(out_, centre.x);
    out_ += "\" cy=\"";
    AppendNumber(out_, centre.y);
    out_ += "\" r=\"";
    AppendNumber(out_, radius);
    Class(style);
  }
  void Text(PagePoint at, std::string_view text, double sizePt, SketchStyle style,
            TextAnchor anchor, double angleDeg) override {
    out_ += "<text x=\"";
    AppendNumber(out_, at.x);
    out_ += "\" y=\"";
    AppendNumber(out_, at.y);
    out_ += "\" font-size=\"";
    AppendNumber(out_, sizePt);
    out_ += '"';
    // kStart is the SVG default, so it writes no attribute.
    if (anchor != TextAnchor::kStart)
      out_ += anchor == TextAnchor::kMiddle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    // SVG rotate turns clockwise when y points down, so the angle is negated to keep it
    // counter-clockwise, and the text turns about its own anchor: 90 becomes rotate(-90 x y).
    if (angleDeg != 0) {
      out_ += " transform=\"rotate(";
      AppendNumber(out_, -angleDeg);
      out_ += ' ';
      AppendNumber(out_, at.x);
      out_ += ' ';
      AppendNumber(out_, at.y);
      out_ += ")\"";
    }
    out_ += " class=\"";
    out_ += LookOf(style).svgClass;
    out_ += "\">";
    AppendEscaped(out_, text);
    out_ += "</text>\n";
  }

 private:
  void Class(SketchStyle style) {
    out_ += "\" class=\"";
    out_ += LookOf(style).svgClass;
    out_ += "\"/>\n";
  }

  std::string& out_;
};

}  // namespace

// The viewBox is in points and the width and height attributes are in millimetres, so the page
// units of DrawSketch map to the requested physical size.
std::string SketchSvg(const SketchModel& model, const SketchTexts& texts,
                      const TextMeasure& measure, double widthMm) {
  const double width = widthMm * kPtPerMm;
  const double height = SketchHeightFor(model, width);
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  AppendNumber(out, widthMm);
  out += "mm\" height=\"";
  AppendNumber(out, height / kPtPerMm);
  out += "mm\" viewBox=\"0 0 ";
  AppendNumber(out, width);
  out += ' ';
  AppendNumber(out, height);
  out += "\" font-family=\"'DejaVu Sans', Verdana, sans-serif\" role=\"img\" class=\"sketch\">\n<title>";
  AppendEscaped(out, texts.title);
  out += "</title>";
  AppendStyleSheet(out);
  // SVG paints in document order, so this white ground goes first, under every element.
  out += "\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  SvgCanvas canvas(out);
  DrawSketch(model, texts, measure, canvas, width, height);
  out += "</svg>\n";
  return out;
}

}  // namespace pelmorant
