// Localization side files beside the RAW file (.crd, .sys, .inf, .loc).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmorant {

class ReportRun;

// One result coordinate of the .crd side file.
struct SideFileCoordinate {
  std::string name;
  double x = 0;  // northing, metres
  double y = 0;  // easting, metres
  double h = 0;  // height, metres
};

struct SideFileState {
  // The .crd file was loaded (CheckBoxUseCRD and the file exists).
  bool crdLoaded = false;

  // Records are kept in load order; add them with AddCoordinate.
  void AddCoordinate(SideFileCoordinate record) {
    firstByName_.try_emplace(record.name, coordinates_.size());
    coordinates_.push_back(std::move(record));
  }
  void ClearCoordinates() {
    coordinates_.clear();
    firstByName_.clear();
  }
  const std::vector<SideFileCoordinate>& Coordinates() const { return coordinates_; }
  // The first loaded record named exactly `name`; nullptr when there is none.
  const SideFileCoordinate* FindCoordinate(const std::string& name) const {
    const auto it = firstByName_.find(name);
    return it == firstByName_.end() ? nullptr : &coordinates_[it->second];
  }

 private:
  std::vector<SideFileCoordinate> coordinates_;
  std::unordered_map<std::string, std::size_t> firstByName_;
};

void ResetSideFiles(ReportRun& run);
// Reads the side files and writes the localization report.
void ReadSideFiles(ReportRun& run);
// Releases what the report body read.
void ReleaseSideFiles(ReportRun& run);

}  // namespace pelmorant
