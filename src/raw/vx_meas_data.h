// Job-file import: the tagged-line job files of some field programs ("JOB,",
// "LCS,", "GED,", "PNT,", "GPS,", "QTY," lines) read into a list of points
// and written out as RAW records, so that the report engine reads the job
// like a RAW file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/text.h"

namespace pelmorant {

// Kinds of JobPoint::kind.
inline constexpr int kJobPointOther = 0;
inline constexpr int kJobPointMeasured = 1;  // "GPS_POINT"
inline constexpr int kJobPointBase = 2;      // "GPS_BASE"
inline constexpr int kJobPointAnyKind = -1;  // FindJobPoint: any kind

// Longest names kept, in characters; longer texts are cut.
inline constexpr std::size_t kJobNameChars = 20;
inline constexpr std::size_t kJobCodeChars = 10;

// One "PNT" line, completed by its "GPS" and "QTY" lines.
struct JobPoint {
  std::string name;  // at most 20 characters
  std::string code;  // at most 10 characters
  double northingM = 0;
  double eastingM = 0;
  double elevationM = 0;
  double latDeg = 0;  // the job file holds radians
  double lonDeg = 0;
  double heightM = 0;  // ellipsoidal
  float horizontalPrecisionM = 0;
  float verticalPrecisionM = 0;
  DateTime time = 0;  // local time of the measurement; 0 = none
  std::uint8_t kind = kJobPointOther;
  double antennaHeightM = 0;
  double pdop = 0;
  std::int32_t epochs = 0;
  std::int32_t satellites = 0;
  std::string baseName;    // at most 20 characters
  std::string fixQuality;  // at most 10 characters
  bool hasGpsLine = false;  // a "GPS" line has completed this point
};

// UTC minus local time in minutes at a moment given in UTC.
using UtcOffsetAt = std::function<int(DateTime utc)>;

class TMeasData {
 public:
  // `utcOffsetAt` converts the UTC times of the job file to local time; by
  // default the system's time zone at the moment of each measurement.
  explicit TMeasData(UtcOffsetAt utcOffsetAt = {});

  // Reads the job file from the start to the end. Throws std::runtime_error
  // naming the file when it cannot be read, or naming the line when a "GPS"
  // line holds no valid date or time of day.
  void ReadJobFile(const std::filesystem::path& path);
  // The same on lines already read; `sourceName` names them in errors.
  void ReadJobLines(const StringList& lines, std::string_view sourceName);

  // Empties `destination` and writes the RAW records of the job: JB, CS, VA,
  // then per point SP (other points) or RG/BP (a base when it changes), AH
  // (an antenna height when it changes), EP, GQ and GS (measured points).
  void WriteRawRecords(StringList& destination);

  // The first point, in list order, named exactly `name` and of that kind
  // (kJobPointAnyKind accepts any); nullptr when there is none.
  JobPoint* FindJobPoint(std::string_view name, int kind);

  const std::vector<JobPoint>& Points() const { return points_; }
  const std::string& JobDate() const { return jobDate_; }  // year-month-day
  const std::string& JobName() const { return jobName_; }
  const std::string& GeoidName() const { return geoidName_; }
  const std::string& LocalSystemName() const { return localSystemName_; }

 private:
  JobPoint* PointOfGpsLine(std::string_view name);

  UtcOffsetAt utcOffsetAt_;
  std::vector<JobPoint> points_;
  std::string jobDate_;
  std::string jobName_;
  std::string geoidName_;
  std::string localSystemName_;
};

// True when the first line of a job file: it begins with "JOB,".
bool IsJobFileLine(std::string_view firstLine);

}  // namespace pelmorant
