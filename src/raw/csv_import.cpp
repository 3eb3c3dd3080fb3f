#include "raw/csv_import.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "core/text.h"
#include "geodesy/catalogue.h"
#include "geodesy/geodesy.h"

namespace pelmorant {

namespace {

// The columns the converter knows, by their header names.
enum Column : std::size_t {
  kName,
  kNorthing,
  kEasting,
  kHeight,
  kCode,
  kLat84,
  kLon84,
  kHeight84,
  kHeightPrecision,
  kRms,
  kNorthPrecision,
  kEastPrecision,
  kPdop,
  kEpochs,
  kSatsUsedTracked,
  kSatsGpsGlonass,
  kSolutionType,
  kTime,
  kAntennaHeight,
  kBaseVectorX,
  kBaseVectorY,
  kBaseVectorH,
  kElevationMask,
  kColumnCount
};

constexpr std::array<std::string_view, kColumnCount> kHeaderNames = {
    "Name",
    "X",
    "Y",
    "Height",
    "Code",
    "84Lat",
    "84Lon",
    "84Height",
    "Height precision",
    "RMS",
    "X precision",
    "Y precision",
    "PDOP",
    "Number Of Epoch",
    "Satellites used\\Satellites Tracked",
    "(Number Of Satellite)GPS/GLONASS",
    "Ambiguity Solution Type",
    "Time",
    "Antenna Height",
    "2BaseX",
    "2BaseY",
    "2BaseH",
    "Elevation mask",
};

// The exports write at most this many columns.
constexpr std::size_t kMaxFields = 40;
// Base positions closer than this (m) are the same base.
constexpr double kSameBaseM = 0.02;
// Grid coordinates at or below this (m) are not taken for recognising the
// grid system.
constexpr double kMinGridCoordinateM = 10000.0;

// Commas and tabs both separate; blanks belong to the cells; empty cells are
// dropped by the splitter, so such a line has fewer fields than the header.
StringList SplitCsvLine(std::string_view line) {
  return SplitFields(ReplacedAll(std::string(line), ",", "\t"), kKeepSpaces, kMaxFields);
}

// Column numbers from 1; 0 = the column is absent.
using ColumnNumbers = std::array<std::size_t, kColumnCount>;

ColumnNumbers ReadHeader(const StringList& header) {
  ColumnNumbers columns{};
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Trim(header[i]);
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      // A name that occurs twice: the later field wins.
      if (name == kHeaderNames[c]) columns[c] = i + 1;
    }
  }
  return columns;
}

class Row {
 public:
  Row(const ColumnNumbers& columns, const StringList& fields) : columns_(columns), fields_(fields) {}

  bool Has(Column c) const { return columns_[c] != 0; }
  // "?" marks a value the controller did not have.
  std::string Cell(Column c) const {
    const std::size_t n = columns_[c];
    if (n == 0 || n > fields_.size() || fields_[n - 1] == "?") return {};
    return fields_[n - 1];
  }
  double Number(Column c) const { return ParseNumber(Cell(c)); }

 private:
  const ColumnNumbers& columns_;
  const StringList& fields_;
};

// Position (from 0, in bytes) of the first 'D' when it is the 7th character
// or later, so that a date of at least "yYmMdD" stands in front of it.
std::optional<std::size_t> DateTimeSplit(std::string_view cell) {
  const std::size_t d = cell.find('D');
  if (d == std::string_view::npos || CharCount(cell.substr(0, d)) < 6) return std::nullopt;
  return d;
}

// "2019Y05M23D10H20M30S": the date part as month-day-year and the time part
// as "10:20:30". Empty date and time when the cell holds no such date.
struct RowTime {
  std::string date;  // "05-23-2019", or "" when there is none
  std::string time;  // "10:20:30", or ""
};

RowTime SplitTimeCell(const std::string& cell) {
  RowTime result;
  const auto d = DateTimeSplit(cell);
  if (!d) return result;
  std::string time = cell.substr(*d + 1);
  ReplaceAll(time, "H", ":");
  ReplaceAll(time, "M", ":");
  ReplaceAll(time, "S", "");
  result.time = std::move(time);

  std::string date = cell.substr(0, *d);
  ReplaceAll(date, "Y", "\t");
  ReplaceAll(date, "M", "\t");
  result.date = GetField(date, kKeepSpaces, 2) + "-" + GetField(date, kKeepSpaces, 3) + "-" +
                GetField(date, kKeepSpaces, 1);
  return result;
}

// A hemisphere letter may stand before or after the number.
std::string StripHemisphere(std::string text) {
  ReplaceAll(text, "E", "");
  ReplaceAll(text, "N", "");
  return text;
}

// A whole number of 32 bits; anything else reads 0.
long long CountOrZero(std::string_view text) {
  long long value = 0;
  if (!TryParseInt(Trim(text), value) || value < INT32_MIN || value > INT32_MAX) return 0;
  return value;
}

std::string SatelliteCount(const Row& row) {
  if (row.Has(kSatsUsedTracked)) {
    // used\tracked: the used count.
    std::string cell = row.Cell(kSatsUsedTracked);
    const std::size_t slash = cell.find('\\');
    if (slash != std::string::npos && slash > 0) cell.resize(slash);
    return cell;
  }
  if (row.Has(kSatsGpsGlonass)) {
    // gps\glonass: their sum.
    const std::string cell = row.Cell(kSatsGpsGlonass);
    const std::size_t slash = cell.find('\\');
    if (slash == std::string::npos || slash == 0) return cell;
    const long long sum = CountOrZero(std::string_view(cell).substr(0, slash)) +
                          CountOrZero(std::string_view(cell).substr(slash + 1));
    return std::to_string(sum);
  }
  return {};
}

// Rounded to a whole number (ties to even) and written without a point.
std::string WholeNumberText(double value) {
  std::string text = FloatToFixed(value, 0);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

class CsvConverter {
 public:
  CsvConverter(StringList& out, ProjectionCatalogue& catalogue, Geodesy& geo, bool haveCatalogue)
      : out_(out), catalogue_(catalogue), geo_(geo), haveCatalogue_(haveCatalogue) {}

  void ConvertRow(const Row& row) {
    const RowTime when = SplitTimeCell(row.Cell(kTime));
    if (!when.date.empty()) out_.push_back("JB,DT" + when.date);

    const std::string lat = StripHemisphere(row.Cell(kLat84));
    const std::string lon = StripHemisphere(row.Cell(kLon84));
    const std::string height = row.Cell(kHeight84);

    const double x = row.Number(kNorthing);
    const double y = row.Number(kEasting);
    if (systemName_.empty() && x > kMinGridCoordinateM && y > kMinGridCoordinateM) RecogniseSystem(x, y);

    out_.push_back("AH,DCROVER,MA" + row.Cell(kAntennaHeight));
    if (row.Has(kElevationMask)) {
      out_.push_back("RG,EM" + WholeNumberText(row.Number(kElevationMask)));
    }
    if (row.Has(kBaseVectorX) && HasGridSystem() && !row.Cell(kBaseVectorX).empty()) {
      WriteBase(row, x, y, when.time);
    }

    std::string position = "EP,TM" + when.time + ",LA" + lat + ",LN" + lon + ",HT" + height;
    if (row.Has(kNorthPrecision) && row.Has(kEastPrecision)) {
      position += ",RN" + row.Cell(kNorthPrecision) + ",RE" + row.Cell(kEastPrecision);
    } else {
      position += ",RH" + row.Cell(kRms);
    }
    const bool fixed = Contains(ToUpperAscii(row.Cell(kSolutionType)), "FIX");
    position += ",RV" + row.Cell(kHeightPrecision) + ",GM" + (fixed ? "10" : "0");
    out_.push_back(std::move(position));

    out_.push_back("GQ,SV" + SatelliteCount(row) + ",PD" + row.Cell(kPdop) + ",NE" + row.Cell(kEpochs));
    out_.push_back("GS,PN" + row.Cell(kName) + ",N " + row.Cell(kNorthing) + ",E " + row.Cell(kEasting) +
                   ",EL" + row.Cell(kHeight) + ",--" + row.Cell(kCode));
  }

  std::string CoordinateSystemRecord() {
    const std::string epsg = haveCatalogue_ ? catalogue_.GetEpsgCode(systemName_) : std::string();
    return "CS,CO3,ZGEPSG:" + epsg + ",ZN" + systemName_ + ",DNWGS84";
  }

 private:
  bool HasGridSystem() const { return !systemName_.empty() && systemName_ != kNoSystem; }

  void RecogniseSystem(double x, double y) {
    std::string name = haveCatalogue_ ? catalogue_.FindSystemByExtent(x, y) : std::string();
    if (name.empty()) {
      systemName_ = kNoSystem;  // no later row tries again
      return;
    }
    geo_.SetSourceSystem(name);
    systemName_ = std::move(name);
  }

  void WriteBase(const Row& row, double x, double y, const std::string& time) {
    const double bx = x - row.Number(kBaseVectorX);
    const double by = y - row.Number(kBaseVectorY);
    if (lastBase_ && Distance2D(bx, by, lastBase_->x, lastBase_->y) <= kSameBaseM) return;
    out_.push_back("EP,TM" + time);
    const LatLon base = geo_.GridToGeodetic(bx, by);
    const double height = row.Number(kHeight84) - row.Number(kBaseVectorH);
    out_.push_back("BP,PNBase:" + row.Cell(kName) + ",LA" + DegToPackedDms(base.latDeg) + ",LN" +
                   DegToPackedDms(base.lonDeg) + ",HT" + FloatToFixed(height, 8) + ",E " +
                   FloatToFixed(by, 3) + ",N " + FloatToFixed(bx, 3));
    lastBase_ = PlaneVector{bx, by};
  }

  static constexpr const char* kNoSystem = "*";

  StringList& out_;
  ProjectionCatalogue& catalogue_;
  Geodesy& geo_;
  bool haveCatalogue_;
  std::string systemName_;             // "" not decided, "*" none found
  std::optional<PlaneVector> lastBase_;  // northing x, easting y (m)
};

}  // namespace

void CsvToRaw(const StringList& source, StringList& destination, ProjectionCatalogue& catalogue,
              Geodesy& geo) {
  // Without the catalogue no grid system can be recognised; its message has
  // told the user once, and the points are converted all the same.
  const bool haveCatalogue = catalogue.LocateProjectionFile();
  geo.SetSourceSystem("1992");
  geo.SetTargetSystem("1992");
  destination.clear();
  if (source.empty()) return;

  const StringList header = SplitCsvLine(source.front());
  const ColumnNumbers columns = ReadHeader(header);
  CsvConverter converter(destination, catalogue, geo, haveCatalogue);
  for (std::size_t i = 1; i < source.size(); ++i) {
    const StringList fields = SplitCsvLine(source[i]);
    if (fields.size() < header.size()) continue;
    converter.ConvertRow(Row(columns, fields));
  }
  destination.insert(destination.begin(), converter.CoordinateSystemRecord());
}

}  // namespace pelmorant
