// Localization side files beside the RAW file (.crd, .sys, .inf, .loc).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geodesy/similarity.h"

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

 // Localization fits of the .sys file.
  int horizontalCount = 0;  // points used horizontally (field 9 is "Y")
  int verticalCount = 0;    // points used vertically (field 10 is "Y")
  std::vector<SimilarityPoint> fitPoints;  // the horizontal points, in file order
  SimilarityResult similarity;             // Ok only when the fit succeeded
  // Inclined plane of the height differences: second-set height minus
  // first-set height = p1·x + p2·y − p3 in the second set's coordinates.
  double p1 = 0, p2 = 0, p3 = 0;
  bool planeOk = false;  // false unless the plane was fitted (a singular system gives none)

 private:
  std::vector<SideFileCoordinate> coordinates_;
  std::unordered_map<std::string, std::size_t> firstByName_;
};

// One line of the .sys file as its fields: commas separate, blanks stay
// inside fields, empty fields are skipped (two commas count as one).
std::vector<std::string> SysFields(std::string_view line);

// The inclined plane through the height differences of the vertical points
// by least squares; false (and p untouched) for a singular system, such as
// fewer than three points or points on one line.
struct VerticalPoint {
  double x = 0;   // second-set northing, metres
  double y = 0;   // second-set easting, metres
  double dh = 0;  // second-set height minus first-set height, metres
};
bool FitInclinedPlane(const std::vector<VerticalPoint>& points, double& p1, double& p2, double& p3);

void ResetSideFiles(ReportRun& run);
// Reads the side files beside the RAW file and writes the localization
// report. A side file that exists but cannot be read, or a .crd file cut
// inside a record, ends the run: std::runtime_error naming the file.
void ReadSideFiles(ReportRun& run);
// Releases what the report body read.
void ReleaseSideFiles(ReportRun& run);

}  // namespace pelmorant
