#include "report/side_files.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "geodesy/mmatrix.h"
#include "lang/lang.h"
#include "points/crd_file.h"
#include "report/environment.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

// Names are UTF-8 text.
fs::path PathOf(std::string_view utf8) { return PathFromUtf8(utf8); }
std::string Utf8(const fs::path& path) { return PathToUtf8(path); }

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(PathOf(path), ec);
}

std::string Field(const std::vector<std::string>& fields, std::size_t n) {
  return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}
double FieldNumber(const std::vector<std::string>& fields, std::size_t n) {
  return ParseNumber(Field(fields, n));
}

}  // namespace

// Loads the .crd records in file order. A file cut inside its header or a
// record is malformed and ends the run.
void SideFiles::LoadCrd(const std::string& path) {
  const PointReadReport read = ReadCrdFile(path, [&](const CrdRecord& r, std::size_t) {
    firstByName_.try_emplace(r.name10, coordinates_.size());
    coordinates_.push_back({r.name10, r.x, r.y, r.h});
  });
  if (read.Complete()) return;
  // "the file ends 12 bytes into the 66-byte CRD record 3" and the like.
  std::string why = read.stopDetail;
  if (read.stop == PointReadStop::kCutRecord)
    why += " (at byte " + std::to_string(read.stopOffset) + ")";
  throw std::runtime_error("Cannot read the coordinate file '" + path + "': " + why);
}

namespace {

// The value of `name` in the .inf file: lines "name=value", the name
// compared without regard to case and blanks around it.
std::string InfValue(const StringList& lines, std::string_view name) {
  for (const auto& line : lines) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (ToLowerAscii(Trim(std::string_view(line).substr(0, eq))) == ToLowerAscii(name))
      return Trim(std::string_view(line).substr(eq + 1));
  }
  return {};
}

// The file-name part of a path written on either system.
std::string FileNamePart(std::string_view path) {
  const auto slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// One point block of the .loc file: the values the report shows.
struct LocPoint {
  std::string lat, lon, height;  // decimal degrees, metres
  std::string useHorizontal, useVertical;
};

// A line inside a point block, trimmed and brought to key=value form:
// <value name="Lat" value="52.1" /> reads <valuename=Lat;value=52.1;/;>.
std::string RewrittenLocLine(std::string_view line) {
  std::string t = Trim(line);
  ReplaceAll(t, ">", " >");
  ReplaceAll(t, "<value name=", "<valuename=");
  for (char& c : t)
    if (c == ' ') c = ';';
  std::string out;
  for (char c : t)
    if (c != '"') out += c;
  return out;
}

constexpr std::string_view kLocValueNames[] = {
    "<valuename=Lat", "<valuename=Lon", "<valuename=Ellipsoid_Elv", "<valuename=Geoid_Separation",
    "<valuename=Local_X", "<valuename=Local_Y", "<valuename=Local_Z", "<valuename=HRMS",
    "<valuename=VRMS", "<valuename=Use_Horizontal", "<valuename=Use_Vertical",
    "<valuename=Description"};

bool IsLocValueLine(std::string_view rewritten) {
  for (auto name : kLocValueNames)
    if (StartsWith(rewritten, name)) return true;
  return false;
}

// Reads the .loc file point by point, in step with the .sys lines.
class LocReader {
 public:
  explicit LocReader(StringList lines) : lines_(std::move(lines)) {
    // The point blocks follow the "Localization Points" record; without it
    // there are none.
    while (next_ < lines_.size() &&
           !StartsWith(lines_[next_++], "<record id=\"Localization Points"))
      ;
  }

  LocPoint NextPoint() {
    LocPoint p;
    const std::string first = Trim(Next());
    if (!StartsWith(first, "<record id=\"Point")) {
      Next();  // the point has no block here: one more line is passed over
      return p;
    }
    std::string line;
    while (!AtEnd()) {
      line = RewrittenLocLine(Next());
      if (!IsLocValueLine(line)) break;
      const std::string value = GetParamValue(line, "value");
      if (StartsWith(line, "<valuename=Lat")) p.lat = value;
      else if (StartsWith(line, "<valuename=Lon")) p.lon = value;
      else if (StartsWith(line, "<valuename=Ellipsoid_Elv")) p.height = value;
      else if (StartsWith(line, "<valuename=Use_Horizontal")) p.useHorizontal = value;
      else if (StartsWith(line, "<valuename=Use_Vertical")) p.useVertical = value;
      line.clear();
    }
    while (!StartsWith(line, "</record;>") && !AtEnd()) line = RewrittenLocLine(Next());
    return p;
  }

 private:
  bool AtEnd() const { return next_ >= lines_.size(); }
  std::string Next() { return AtEnd() ? std::string() : lines_[next_++]; }

  StringList lines_;
  std::size_t next_ = 0;
};

std::string Residual(double value) { return FloatToFixed(value, 3); }

}  // namespace

void SideFiles::WriteLocalizationReport(const StringList& sysLines, const std::string& locFile) {
  const auto& opt = ctx_.options;
  const Columns& cols = ctx_.Cols();
  ReportWriter& out = ctx_.Out();
  const bool blh = opt.RadioButtonCoGeo;
  const bool xyz = opt.RadioButtonCoCar || opt.RadioButtonCoCarD;
  const std::string notApplicable = Msg("msgNotAppl", "n.d.");

  out.Title(Msg("msgLocReport",
                "Lokalizacja - zestawienie współrzędnych punktów dostosowania wraz z odchyłkami"));
  out.TableStart();
  out.RowStart();
  out.Cell(Msg("msgNr", "Nr"), 13);
  out.Cell(Msg("msgType", "Typ"), 5);
  if (blh) cols.HeaderBLH(out);
  if (xyz) cols.HeaderXYZ(out);
  // The x/y/h header follows the precision of the cells below it.
  cols.HeaderXYH(out);
  out.Cell(Msg("msgHdev", "o.poz."), 8);
  out.Cell(Msg("msgVdev", "o.pion."), 0);
  out.RowEnd();

  LocReader loc(ReadTextLines(PathOf(locFile)));
  for (const auto& sysLine : sysLines) {
    const auto f = SysFields(sysLine);
    const LocPoint p = loc.NextPoint();
    const char* type = p.useHorizontal == "Yes" ? (p.useVertical == "Yes" ? "3D" : "2D") : "1D";

    out.RowStart();
    out.Cell(Field(f, 11), 13);
    out.Cell(type, 5);
    const bool hasPosition = !p.lat.empty() && !p.lon.empty();
    if (blh) {
      const int d = cols.DecimalsBL();
      for (const std::string* angle : {&p.lat, &p.lon})
        out.Cell(angle->empty() ? std::string() : FloatToFixed(ParseNumber(*angle), d), d + 5);
      out.Cell(p.height.empty() ? std::string() : FloatToFixed(ParseNumber(p.height), cols.DecimalsH()),
               cols.DecimalsH() + 6);
    }
    if (xyz) {
      const double lat = ParseNumber(p.lat), lon = ParseNumber(p.lon), height = ParseNumber(p.height);
      if (hasPosition && IsUsablePosition(lat, lon, height)) {
        const Cartesian c = ctx_.geo.GeodeticToCartesian(lat, lon, height);
        cols.CellsXYZ(out, c.x, c.y, c.z);
      } else {
        if (hasPosition) cols.CountLeftOut();
        cols.EmptyXYZ(out);
      }
    }
    cols.CellsXYH(out, Field(f, 5), Field(f, 4), Field(f, 6));

    std::string horizontal = notApplicable;
    if (horizontalCount_ > 1 && similarity_.Ok && Field(f, 9) == "Y") {
      const PlanePoint t = ApplySimilarity(similarity_, FieldNumber(f, 2), FieldNumber(f, 1));
      horizontal = Residual(std::hypot(FieldNumber(f, 4) - t.y, FieldNumber(f, 5) - t.x));
    }
    out.Cell(horizontal, 8);

    std::string vertical = notApplicable;
    if (verticalCount_ > 2 && planeOk_ && Field(f, 10) == "Y") {
      const double modelled = p1_ * FieldNumber(f, 5) + p2_ * FieldNumber(f, 4) - p3_;
      vertical = Residual(modelled - (FieldNumber(f, 6) - FieldNumber(f, 3)));
    }
    out.Cell(vertical, 0);
    out.RowEnd();
  }
}

void SideFiles::ReadLocalization(const std::string& sysFile, const std::string& infFile) {
  const StringList sysLines = ReadTextLines(PathOf(sysFile));

  std::vector<SimilarityPoint> fitPoints;
  std::vector<VerticalPoint> vertical;
  for (const auto& line : sysLines) {
    const auto f = SysFields(line);
    if (Field(f, 9) == "Y") {
      ++horizontalCount_;
      SimilarityPoint p;
      p.X1 = FieldNumber(f, 2);
      p.Y1 = FieldNumber(f, 1);
      p.X2 = FieldNumber(f, 5);
      p.Y2 = FieldNumber(f, 4);
      fitPoints.push_back(p);
    }
    if (Field(f, 10) == "Y") {
      ++verticalCount_;
      vertical.push_back({FieldNumber(f, 5), FieldNumber(f, 4), FieldNumber(f, 6) - FieldNumber(f, 3)});
    }
  }
  if (horizontalCount_ > 1) similarity_ = FitSimilarity(fitPoints);
  if (verticalCount_ > 2) planeOk_ = FitInclinedPlane(vertical, p1_, p2_, p3_);
  if (horizontalCount_ == 0 && verticalCount_ == 0) return;

  const fs::path sysFolder = PathOf(sysFile).parent_path();
  if (IsFile(infFile)) {
    const std::string named = InfValue(ReadTextLines(PathOf(infFile)), "loc_name_rtk");
    if (!named.empty() && !FileNamePart(named).empty()) {
      const std::string candidate = Utf8(sysFolder / PathOf(FileNamePart(named)));
      if (IsFile(candidate)) locFileName_ = candidate;
    }
  }
  if (!IsFile(locFileName_)) {
    const std::string chosen = ctx_.environment.AskLocalizationFile(Utf8(sysFolder));
    if (!chosen.empty()) locFileName_ = chosen;
  }
  if (IsFile(locFileName_)) WriteLocalizationReport(sysLines, locFileName_);
}

namespace {
}  // namespace

std::vector<std::string> SysFields(std::string_view line) {
  std::string text(line);
  for (char& c : text)
    if (c == ',') c = '\n';
  return SplitFields(text, kKeepSpaces);
}

bool FitInclinedPlane(const std::vector<VerticalPoint>& points, double& p1, double& p2, double& p3) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return false;
  // The coordinates are taken from their mean first: the normal equations of
  // bare grid coordinates (millions of metres) lose about a millimetre, so
  // that even three points were not fitted exactly. The plane is the same;
  // only its constant moves with the origin.
  double x0 = 0, y0 = 0;
  for (const auto& p : points) {
    x0 += p.x;
    y0 += p.y;
  }
  x0 /= n;
  y0 /= n;
  // (AᵀA)⁻¹·Aᵀ·L with the rows (x, y, −1) of A and the height differences in L.
  TMatrix a(3, n), l(1, n);
  for (int r = 1; r <= n; ++r) {
    const VerticalPoint& p = points[static_cast<std::size_t>(r - 1)];
    a.SetItem(1, r, {p.x - x0, 0});
    a.SetItem(2, r, {p.y - y0, 0});
    a.SetItem(3, r, {-1, 0});
    l.SetItem(1, r, {p.dh, 0});
  }
  TMatrix at(a);
  at.Transpose();
  TMatrix normal = at.Multiply(a);
  if (!normal.Inverse()) return false;
  const TMatrix q = normal.Multiply(at).Multiply(l);
  const double q1 = q.GetItem(1, 1).Re, q2 = q.GetItem(1, 2).Re, q3 = q.GetItem(1, 3).Re;
  if (!std::isfinite(q1) || !std::isfinite(q2) || !std::isfinite(q3)) return false;
  // q1·(x − x0) + q2·(y − y0) − q3 = q1·x + q2·y − (q3 + q1·x0 + q2·y0)
  p1 = q1;
  p2 = q2;
  p3 = q3 + q1 * x0 + q2 * y0;
  return true;
}

void SideFiles::StartBody() {
  EndBody();
  horizontalCount_ = verticalCount_ = 0;
  similarity_ = SimilarityResult{};
  p1_ = p2_ = p3_ = 0;
  planeOk_ = false;
  // Side files are found beside the measurement file; lines without a file
  // have none.
  const RunInput& input = ctx_.input;
  if (input.fileName.empty()) return;
  const std::string base = StripExtension(input.fileName);
  if (locFileName_.empty()) locFileName_ = base + ".loc";

  const std::string crdFile = base + ".crd";
  if (!input.isCsv && ctx_.options.CheckBoxUseCRD && IsFile(crdFile)) {
    LoadCrd(crdFile);
    crdLoaded_ = true;
  }
  const std::string sysFile = base + ".sys";
  if (ctx_.options.CheckBoxUseLOC && IsFile(sysFile)) ReadLocalization(sysFile, base + ".inf");
}

void SideFiles::EndBody() {
  coordinates_.clear();
  firstByName_.clear();
  crdLoaded_ = false;
}

const SideFileCoordinate* SideFiles::FindCoordinate(std::string_view name) const {
  if (!crdLoaded_) return nullptr;
  const auto it = firstByName_.find(name);
  return it == firstByName_.end() ? nullptr : &coordinates_[it->second];
}

}  // namespace pelmorant
