#include "points/geo_table.h"

#include "core/text.h"

namespace pelmorant {

void TGeoTable::SetActive(bool active) {
  if (type_ == gttDB || type_ == gttBinFile) return;
  active_ = active;
}

int TGeoTable::Count() const { return active_ ? static_cast<int>(points_.size()) : -1; }

bool TGeoTable::AddPoint(std::string_view nr, std::string_view code, double x, double y,
                         double h) {
  if (!active_ || nr.empty()) return false;
  TGeoPointGNSS point;
  point.Seq = static_cast<std::int32_t>(points_.size() + 1);
  point.Nr = CharPrefix(nr, kMaxNrChars);
  point.Code = CharPrefix(code, kMaxCodeChars);
  point.X = x;
  point.Y = y;
  point.H = h;
  firstByNr_.try_emplace(point.Nr, static_cast<std::int32_t>(points_.size()));
  points_.push_back(std::move(point));
  return true;
}

bool TGeoTable::Locate(std::string_view nr) {
  const auto found = firstByNr_.find(nr);
  if (found == firstByNr_.end()) return false;
  recNo_ = found->second + 1;
  return true;
}

bool TGeoTable::GetPoint(int index, std::string& nr, std::string& code, double& x, double& y,
                         double& h) const {
  nr.clear();
  code.clear();
  x = y = h = kNoValue;
  const TGeoPointGNSS* point = Point(index);
  if (point == nullptr) return false;
  nr = point->Nr;
  code = point->Code;
  x = point->X;
  y = point->Y;
  h = point->H;
  return true;
}

bool TGeoTable::FindPoint(std::string_view nr, std::string& code, double& x, double& y,
                          double& h) {
  code.clear();
  x = y = h = kNoValue;
  if (!Locate(nr)) return false;
  std::string foundNr;
  GetPoint(recNo_, foundNr, code, x, y, h);
  return true;
}

void TGeoTable::Clear() {
  points_.clear();
  points_.shrink_to_fit();
  firstByNr_.clear();
  recNo_ = 0;
}

bool TGeoTable::LoadFromFile(const std::string& fileName) {
  PointReadReport report;
  return LoadFromFile(fileName, report);
}

bool TGeoTable::LoadFromFile(const std::string& fileName, PointReadReport& report) {
  report = ReadPointFile(fileName, [this](std::string_view nr, std::string_view code, double x,
                                          double y, double h) { AddPoint(nr, code, x, y, h); });
  return true;
}

const TGeoPointGNSS* TGeoTable::Point(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return &points_[static_cast<std::size_t>(index - 1)];
}

}  // namespace pelmorant
