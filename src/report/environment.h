// What the report engine asks of the outside world. The command line and the
// desktop program pass the system's answers; tests pass fixed ones.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/datetime.h"

namespace pelmorant {

class ReportEnvironment {
 public:
  virtual ~ReportEnvironment() = default;
  // Current local date and time.
  virtual DateTime Now() const = 0;
  // UTC minus local time in minutes, now.
  virtual int UtcOffsetMinutes() const = 0;
  // UTC minus local time in minutes at a moment given in UTC, so a summer
  // measurement reported in winter still shows the time the crew saw.
  virtual int UtcOffsetMinutesAt(DateTime /*utc*/) const { return UtcOffsetMinutes(); }
  // The folders searched, in order, for the coordinate-system catalogue.
  virtual std::vector<std::filesystem::path> CatalogueFolders() const = 0;
  // An expected condition the user should hear of (a missing catalogue...).
  virtual void Notify(const std::string& message) const = 0;
  // The localization file of the side files when the one named beside the
  // RAW file is missing: the desktop program asks the user (files "*.loc",
  // starting in `suggestedFolder`). An empty answer leaves the localization
  // report out; by default nobody is asked.
  virtual std::string AskLocalizationFile(const std::string& /*suggestedFolder*/) const {
    return {};
  }
};

// The system's clock and time zone; the catalogue is searched in the user's
// and the system's data folders, then beside the program; notices go to
// standard error.
class SystemEnvironment : public ReportEnvironment {
 public:
  explicit SystemEnvironment(const std::filesystem::path& programFolder);
  DateTime Now() const override;
  int UtcOffsetMinutes() const override;
  int UtcOffsetMinutesAt(DateTime utc) const override;
  std::vector<std::filesystem::path> CatalogueFolders() const override;
  void Notify(const std::string& message) const override;

 private:
  std::vector<std::filesystem::path> catalogueFolders_;
};

}  // namespace pelmorant
