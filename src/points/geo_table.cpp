/*
 * Keeps points in a vector in insertion order, and beside it an open-addressing hash index that
 * maps each distinct number to the position of its first point. AddPoint cuts the number and code
 * to length and grows the index before probing, so the index stays at most half full. It then
 * appends the point and fills a slot only when the number is not yet indexed. Locate probes the
 * same way and stores a 1-based position in recNo_, which FindPoint hands to GetPoint. While the
 * table is inactive, Count is -1, so Point rejects every index and AddPoint adds nothing.
 */
#include "points/geo_table.h"

#include <functional>

#include "core/text.h"

namespace pelmorant {

namespace {

std::size_t HashOf(std::string_view nr) { return std::hash<std::string_view>{}(nr); }
std::uint32_t TagOf(std::size_t hash) {
  // The tag comes from the high bits and the start slot from the low bits, so the tag still tells
  // apart numbers that share one probe run.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

}  // namespace

std::size_t TGeoTable::FindSlot(std::string_view nr, std::size_t hash) const {
  const std::size_t mask = index_.size() - 1;
  const std::uint32_t tag = TagOf(hash);
  // The loop ends because the index is never more than half full, so an empty slot always lies
  // ahead; callers make sure the index is not empty. The tag is compared before the string, so
  // most mismatches never touch the point.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const IndexSlot& slot = index_[i];
    if (slot.position == kEmpty) return i;
    if (slot.tag == tag && points_[static_cast<std::size_t>(slot.position)].Nr == nr) return i;
  }
}

void TGeoTable::GrowIndex() {
  std::vector<IndexSlot> old = std::move(index_);
  // The first growth gives 64 slots and each later one doubles, so the size stays a power of two,
  // which the mask needs.
  index_.assign(old.empty() ? 64 : old.size() * 2, IndexSlot{});
  const std::size_t mask = index_.size() - 1;
  for (const IndexSlot& slot : old) {
    if (slot.position == kEmpty) continue;
    // Every number in the index is distinct: only an empty slot is sought.
    std::size_t i = HashOf(points_[static_cast<std::size_t>(slot.position)].Nr) & mask;
    while (index_[i].position != kEmpty) i = (i + 1) & mask;
    // Tag and position move over unchanged; only the slot changes with the new mask.
    index_[i] = slot;
  }
}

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
  // The index grows when one more number would pass half the slots: with 64 slots and 32 numbers,
  // 66 > 64. Growth must come before FindSlot, because a slot found earlier would not fit the new
  // table. The check runs before it is known whether the number is new.
  if (2 * (distinctNumbers_ + 1) > index_.size()) GrowIndex();
  // The cut number is hashed, so Locate finds a point only by its stored, cut number.
  const std::size_t hash = HashOf(point.Nr);
  const std::size_t slot = FindSlot(point.Nr, hash);
  points_.push_back(std::move(point));
  if (index_[slot].position == kEmpty) {  // a later point of a known number is not indexed
    index_[slot] = {TagOf(hash), static_cast<std::int32_t>(points_.size() - 1)};
    ++distinctNumbers_;
  }
  return true;
}

bool TGeoTable::Locate(std::string_view nr) {
  if (index_.empty()) return false;
  const IndexSlot& slot = index_[FindSlot(nr, HashOf(nr))];
  if (slot.position == kEmpty) return false;
  // Positions are 0-based, while recNo_ is 1-based like GetPoint's index.
  recNo_ = slot.position + 1;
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
  // With an empty index, Locate returns false and the next AddPoint grows the index to 64 slots.
  index_.clear();
  index_.shrink_to_fit();
  distinctNumbers_ = 0;
  recNo_ = 0;
}

bool TGeoTable::LoadFromFile(const std::string& fileName) {
  PointReadReport report;
  return LoadFromFile(fileName, report);
}

bool TGeoTable::LoadFromFile(const std::string& fileName, PointReadReport& report) {
  // The report counts the points the reader delivered, not the ones AddPoint accepted; an inactive
  // table takes none.
  report = ReadPointFile(fileName, [this](std::string_view nr, std::string_view code, double x,
                                          double y, double h) { AddPoint(nr, code, x, y, h); });
  return true;
}

const TGeoPointGNSS* TGeoTable::Point(int index) const {
  // Count is -1 while the table is inactive, so every index fails then.
  if (index < 1 || index > Count()) return nullptr;
  return &points_[static_cast<std::size_t>(index - 1)];
}

}  // namespace pelmorant
