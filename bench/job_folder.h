// 200 ordinary job files for the benchmarks of whole runs: by turns a GNSS
// job of 100 points and a total-station job of 1,200 lines, in the folder's
// "jobs", the folder's "reports" made for what the runs write. The folder
// is removed at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "raw_generator.h"

namespace pelmorant::bench {

class JobFolder {
 public:
  explicit JobFolder(std::string_view name)
      : folder_(MakeTempFolder("pelmorant-" + std::string(name) + "-")) {
    if (folder_.empty()) throw std::runtime_error("cannot make a temporary folder");
    std::filesystem::create_directories(folder_ / "jobs");
    std::filesystem::create_directories(folder_ / "reports");
    for (int i = 0; i < 200; ++i) {
      const auto lines = i % 2 ? MakeTotalStationJob(1200) : MakeGnssJob(2400);
      const std::filesystem::path file = folder_ / "jobs" / ("job" + std::to_string(i) + ".raw");
      std::ofstream out(file, std::ios::binary);
      for (const auto& line : lines) out << line << "\r\n";
      files_.push_back(file);
    }
  }
  ~JobFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  JobFolder(const JobFolder&) = delete;
  JobFolder& operator=(const JobFolder&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  const std::vector<std::filesystem::path>& Files() const { return files_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> files_;
};

}  // namespace pelmorant::bench
