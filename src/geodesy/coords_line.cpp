#include "geodesy/coords_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/numbers.h"
#include "geodesy/geodesy.h"

namespace pelmorant {
namespace {

bool IsFieldBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// A decimal number with a point or a comma as separator and nothing else in
// the field; false for anything else, infinities and NaN included.
bool ParseNumberField(std::string_view field, double& value) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.front() == '+') return false;
  // A decimal comma is read as a point: in a copy, on the stack when the
  // field is as short as numbers are.
  char copy[64];
  std::string longCopy;
  const char* text = field.data();
  if (field.find(',') != std::string_view::npos) {
    char* target = copy;
    if (field.size() > sizeof copy) {
      longCopy.resize(field.size());
      target = longCopy.data();
    }
    std::replace_copy(field.begin(), field.end(), target, ',', '.');
    text = target;
  }
  const char* end = text + field.size();
  const auto [ptr, ec] = std::from_chars(text, end, value, std::chars_format::general);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A field as a message shows it: in quotes, cut when long, and a control
// byte (NUL, a line break) shown as U+FFFD so that the message stays one
// line of text.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;  // bytes, less a character cut at the end
  std::size_t shown = std::min(text.size(), kShown);
  while (shown < text.size() && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80)
    --shown;
  std::string out = "\"";
  for (const char c : text.substr(0, shown)) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
  }
  if (text.size() > shown) out += "...";
  out += '"';
  return out;
}

}  // namespace

CoordsLine ParseCoordsLine(std::string_view line) {
  CoordsLine result;
  std::string_view fields[2];
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsFieldBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsFieldBlank(line[i])) ++i;
    if (i == start) break;
    if (count < 2) fields[count] = line.substr(start, i - start);
    ++count;
  }
  if (count == 0) return result;
  result.kind = CoordsLineKind::kBad;
  if (count != 2) {
    result.error = "expected two numbers, x (northing) and y (easting), found " +
                   std::to_string(count) + " fields";
    return result;
  }
  double values[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    if (!ParseNumberField(fields[k], values[k])) {
      result.error = Quoted(fields[k]) + " is not a number (expected x y in metres)";
      return result;
    }
    if (std::fabs(values[k]) > kMaxPlaneCoordinateM) {
      result.error = Quoted(fields[k]) + " is beyond any plane coordinate (at most 100000000 m)";
      return result;
    }
  }
  result.kind = CoordsLineKind::kPoint;
  result.northingM = values[0];
  result.eastingM = values[1];
  return result;
}

bool AppendLatLonText(const Geodesy& geodesy, double northingM, double eastingM, std::string& out) {
  const LatLon g = geodesy.GridToGeodetic(northingM, eastingM);
  if (!std::isfinite(g.latDeg) || !std::isfinite(g.lonDeg)) return false;
  char text[2 * kFixedCapacity + 1];
  std::size_t size = FormatFixed(g.latDeg, 9, text);
  text[size++] = ' ';
  size += FormatFixed(g.lonDeg, 9, text + size);
  out.append(text, size);
  return true;
}

std::string LatLonText(const Geodesy& geodesy, double northingM, double eastingM) {
  std::string text;
  AppendLatLonText(geodesy, northingM, eastingM, text);
  return text;
}

int Pl2000ZoneOfEasting(double eastingM) {
  if (!(eastingM >= 1e6 && eastingM < 1e7)) return 0;
  const int digit = static_cast<int>(eastingM / 1e6);
  return digit >= 5 && digit <= 8 ? digit : 0;
}

}  // namespace pelmorant
