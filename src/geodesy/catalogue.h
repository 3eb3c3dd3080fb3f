// The coordinate-system catalogue "proj.txt": recognising the system of a
// pair of plane coordinates by the systems' rectangles, and the EPSG code of
// a system by its name.
//
// Line format: fields separated by blanks, tabs, other control characters
// and '|' (runs count as one; a field in double quotes may hold blanks):
//   name  min-x  min-y  max-x  max-y  EPSG-code  [anything further ignored]
// x is the northing and y the easting, in the system's own plane coordinates
// (metres). A line whose name is empty or begins with '#' is a comment.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmorant {

inline constexpr std::string_view kProjectionFileName = "proj.txt";

// Receives a message for the user (already translated), for example the
// one about a missing catalogue. The command line prints it to stderr, the
// desktop program shows it in a message box.
using CatalogueMessageSink = std::function<void(const std::string& message)>;

// The folders searched for the catalogue, in order:
//   1. the user's data folder + Tarvik/Common/Transf,
//   2. the system data folders + Tarvik/Common/Transf,
//   3. `programFolder` + Transf,
//   4. `programFolder` itself.
// Special folders the platform does not know are left out.
std::vector<std::filesystem::path> ProjectionFileFolders(const std::filesystem::path& programFolder);

// One catalogue: the folders to search, the folder found (remembered for the
// object's life once found), and where its messages go. Not shared between
// threads; each run or conversion owns one.
class ProjectionCatalogue {
 public:
  explicit ProjectionCatalogue(std::vector<std::filesystem::path> searchFolders,
                               CatalogueMessageSink showMessage = {});

  // True when the catalogue's folder is known or has just been found. When
  // no folder holds the file, the message "ProjectionsMsg2" goes to the sink
  // (again at every call) and the result is false.
  bool LocateProjectionFile();

  // Name of the first system whose rectangle strictly contains the point
  // (x northing, y easting; metres), or "" when none does or there is no
  // catalogue. Throws std::runtime_error naming the file when it cannot be
  // read.
  std::string FindSystemByExtent(double northingM, double eastingM);

  // EPSG code (as text) of the system named exactly `name`, or "". The name
  // "Google Projection" gives "900913" without reading anything. Throws
  // std::runtime_error naming the file when it cannot be read.
  std::string GetEpsgCode(std::string_view name);

  // The folder found ("" until found). SetFolder makes `folder` the
  // remembered folder, whether it holds the file or not.
  const std::filesystem::path& Folder() const { return folder_; }
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

 private:
  std::vector<std::filesystem::path> searchFolders_;
  CatalogueMessageSink showMessage_;
  std::filesystem::path folder_;
};

}  // namespace pelmorant
