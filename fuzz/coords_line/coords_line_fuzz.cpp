// Fuzzes the line reader of `pelmorant coords`: the first byte picks a grid
// system, the rest is one line. A point is two finite numbers within the
// plane range; a bad line says why in one line; and the output of a point is
// "B L" with nine decimals each, or nothing when it cannot be converted
// (never "nan" or "inf").
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geodesy/coords_line.h"
#include "geodesy/geodesy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  const pelmorant::CoordsLine parsed = pelmorant::ParseCoordsLine(line);
  switch (parsed.kind) {
    case pelmorant::CoordsLineKind::kEmpty:
      if (line.find_first_not_of(" \t\v\f") != std::string_view::npos) __builtin_trap();
      return 0;
    case pelmorant::CoordsLineKind::kBad:
      if (parsed.error.empty() || parsed.error.find('\n') != std::string::npos) __builtin_trap();
      return 0;
    case pelmorant::CoordsLineKind::kPoint:
      break;
  }
  for (const double v : {parsed.northingM, parsed.eastingM})
    if (!std::isfinite(v) || std::fabs(v) > pelmorant::kMaxPlaneCoordinateM) __builtin_trap();
  const int zone = pelmorant::Pl2000ZoneOfEasting(parsed.eastingM);
  if (zone != 0 && (zone < 5 || zone > 8)) __builtin_trap();

  static const char* const kSystems[] = {"1992", "2000/7", "1965/1", "GUGiK-80",
                                         "WGS 84 / UTM zone 34N", "1942/21(6)"};
  pelmorant::Geodesy geodesy;
  if (!geodesy.SetSourceSystem(kSystems[data[0] % std::size(kSystems)])) __builtin_trap();
  const std::string text = pelmorant::LatLonText(geodesy, parsed.northingM, parsed.eastingM);
  if (text.empty()) return 0;
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) __builtin_trap();
  for (const std::string_view number : {std::string_view(text).substr(0, blank),
                                        std::string_view(text).substr(blank + 1)}) {
    const std::size_t point = number.find('.');
    if (point == std::string_view::npos || number.size() - point - 1 != 9) __builtin_trap();
    for (std::size_t i = 0; i < number.size(); ++i)
      if (i != point && !(number[i] >= '0' && number[i] <= '9') && !(i == 0 && number[i] == '-'))
        __builtin_trap();
  }
  return 0;
}
