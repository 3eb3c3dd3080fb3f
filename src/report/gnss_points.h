// Stored GNSS points: the observation values of a store record, gathered
// from the records before it and the statistics comments after it, and its
// row of the GNSS measurements table.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "report/statistics.h"

namespace pelmorant {

class BaseStations;
class Equipment;
class JobSections;
class LineNormalizer;
class RecordFields;
class SideFiles;
struct RunContext;

class GnssPoints {
 public:
  GnssPoints(RunContext& ctx, RecordFields& record, BaseStations& base, Equipment& equipment,
             JobSections& job, SideFiles& side, LineNormalizer& normalizer)
      : ctx_(ctx),
        record_(record),
        base_(base),
        equipment_(equipment),
        job_(job),
        side_(side),
        normalizer_(normalizer) {}

  // At the start of a report body: the DP records of the file (none for a
  // converted CSV export), for the points deleted later.
  void StartBody();

  void OnStoreRecord();  // GS, GK

  // The values gathered for a point must not pass to the next one.
  void ClearPoint();

 private:
  struct WgsColumns {
    bool geographic = false;
    bool earthCentred = false;
    bool differences = false;
  };
  struct StoredPoint;

  bool DeletedLater(std::string_view name);
  void ScanStatistics();
  bool IsWrappedRecord(std::string_view line) const;
  void GpsTimeLine(std::string_view line);
  void VectorHeaderLine(std::string_view line);
  int MeasurementUtcOffset() const;
  WgsColumns ChooseWgsColumns() const;
  void WriteHeader(const WgsColumns& wgs);
  void WriteRow(const StoredPoint& point);
  void ReduceHeight(bool groundHeight);

  RunContext& ctx_;
  RecordFields& record_;
  BaseStations& base_;
  Equipment& equipment_;
  JobSections& job_;
  SideFiles& side_;
  LineNormalizer& normalizer_;

  std::string dzNote_;  // " DZ=..." notes of the point being reported
  // The DP records of the body: the name deleted and the record's line.
  std::vector<std::pair<std::string_view, std::size_t>> deletions_;
  // Name -> last line deleting it, built at the first store record.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string_view, std::size_t, NameHash, std::equal_to<>> lastDeletion_;
  bool deletionsIndexed_ = false;
  // The statistics line being read, kept to reuse its storage.
  StatisticsFields statisticsFields_;
};

}  // namespace pelmorant
