#include "geodesy/catalogue.h"

#include <cstdlib>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "lang/lang.h"
#include "core/folders.h"

namespace pelmorant {

namespace {

namespace fs = std::filesystem;

// The catalogue folder below a data folder.
fs::path TransfBelow(const fs::path& dataFolder) {
  return dataFolder / "Tarvik" / "Common" / "Transf";
}

void AddFolder(std::vector<fs::path>& list, const fs::path& folder) {
  // A folder the platform could not name would turn into a path relative to
  // the working folder; such a place is never the installation.
  if (folder.empty() || !folder.is_absolute()) return;
  for (const fs::path& known : list) {
    if (known == folder) return;
  }
  list.push_back(folder);
}

// The first field is the name; fields 2 to 6 are the rectangle and the code.
StringList CatalogueFields(std::string_view line) { return SplitFields(line, kSplitDefault, 6); }

std::string FieldOf(const StringList& fields, std::size_t n) {
  return n <= fields.size() ? fields[n - 1] : std::string();
}

}  // namespace

std::vector<fs::path> ProjectionFileFolders(const fs::path& programFolder) {
  std::vector<fs::path> folders;
  AddFolder(folders, TransfBelow(GetSpecialFolder(kFolderUserData)));
  AddFolder(folders, TransfBelow(GetSpecialFolder(kFolderSystemData)));
  // The remaining system data folders of the platform, after the first one.
  for (const fs::path& folder : SystemDataFolders()) AddFolder(folders, TransfBelow(folder));
  if (!programFolder.empty()) {
    folders.push_back(programFolder / "Transf");
    folders.push_back(programFolder);
  }
  return folders;
}

ProjectionCatalogue::ProjectionCatalogue(std::vector<fs::path> searchFolders,
                                         CatalogueMessageSink showMessage)
    : searchFolders_(std::move(searchFolders)), showMessage_(std::move(showMessage)) {}

bool ProjectionCatalogue::LocateProjectionFile() {
  if (!folder_.empty()) return true;
  for (const fs::path& folder : searchFolders_) {
    std::error_code ec;
    if (fs::is_regular_file(folder / PathFromUtf8(kProjectionFileName), ec)) {
      folder_ = folder;
      return true;
    }
  }
  if (showMessage_) {
    showMessage_(Msg("ProjectionsMsg2",
                     "Nie znaleziono definicji układów współrzędnych. Prawdopodobnie aplikacja "
                     "nie została prawidłowo zainstalowana."));
  }
  return false;
}

std::string ProjectionCatalogue::FindSystemByExtent(double northingM, double eastingM) {
  if (!LocateProjectionFile()) return {};
  for (const std::string& line : ReadTextLines(folder_ / PathFromUtf8(kProjectionFileName))) {
    const StringList fields = CatalogueFields(line);
    const std::string name = FieldOf(fields, 1);
    if (name.empty() || name.front() == '#') continue;
    const double minX = ParseNumber(FieldOf(fields, 2));
    const double minY = ParseNumber(FieldOf(fields, 3));
    const double maxX = ParseNumber(FieldOf(fields, 4));
    const double maxY = ParseNumber(FieldOf(fields, 5));
    // Strictly inside: a point on an edge belongs to no rectangle.
    if (minX < northingM && northingM < maxX && minY < eastingM && eastingM < maxY) return name;
  }
  return {};
}

std::string ProjectionCatalogue::GetEpsgCode(std::string_view name) {
  if (name == "Google Projection") return "900913";
  if (!LocateProjectionFile()) return {};
  for (const std::string& line : ReadTextLines(folder_ / PathFromUtf8(kProjectionFileName))) {
    const StringList fields = CatalogueFields(line);
    if (!fields.empty() && fields[0] == name) return FieldOf(fields, 6);
  }
  return {};
}

}  // namespace pelmorant
