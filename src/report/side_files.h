// Localization side files beside the RAW file (.crd, .sys, .inf, .loc).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text.h"
#include "geodesy/similarity.h"

namespace pelmorant {

struct RunContext;

// One result coordinate of the .crd side file.
struct SideFileCoordinate {
  std::string name;
  double x = 0;  // northing, metres
  double y = 0;  // easting, metres
  double h = 0;  // height, metres
};

// The side files of one report body: the result coordinates of the .crd
// file, and the localization report of the .sys, .inf and .loc files.
class SideFiles {
 public:
  // `locFileName` is the localization file remembered between runs.
  SideFiles(RunContext& ctx, std::string& locFileName) : ctx_(ctx), locFileName_(locFileName) {}

  // Reads the side files beside the measurement file and writes the
  // localization report. A side file that exists but cannot be read, or a
  // .crd file cut inside a record, ends the run: std::runtime_error naming
  // the file.
  void StartBody();
  // Releases what the body read.
  void EndBody();

  // The first result coordinate named exactly `name`; nullptr when there is
  // none or the .crd file is not used.
  const SideFileCoordinate* FindCoordinate(std::string_view name) const;

 private:
  void LoadCrd(const std::string& path);
  void ReadLocalization(const std::string& sysFile, const std::string& infFile);
  void WriteLocalizationReport(const StringList& sysLines, const std::string& locFile);

  RunContext& ctx_;
  std::string& locFileName_;

  bool crdLoaded_ = false;  // CheckBoxUseCRD and the file exists
  std::vector<SideFileCoordinate> coordinates_;  // in file order
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> firstByName_;

  // Localization fits of the .sys file.
  int horizontalCount_ = 0;  // points used horizontally (field 9 is "Y")
  int verticalCount_ = 0;    // points used vertically (field 10 is "Y")
  SimilarityResult similarity_;  // Ok only when the fit succeeded
  // Inclined plane of the height differences: second-set height minus
  // first-set height = p1·x + p2·y − p3 in the second set's coordinates.
  double p1_ = 0, p2_ = 0, p3_ = 0;
  bool planeOk_ = false;  // false unless the plane was fitted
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

}  // namespace pelmorant
