// Reading a measurement file of any supported kind as RAW lines: a CSV point
// export and a job file are converted, anything else is taken as it is.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/text.h"
#include "core/text_lines.h"

namespace pelmorant {

// What the converters need from the outside.
struct ConversionEnvironment {
  // The folders searched, in order, for the coordinate-system catalogue.
  std::vector<std::filesystem::path> catalogueFolders;
  // A message for the user (a missing catalogue); none when empty.
  std::function<void(const std::string& message)> notify;
  // UTC minus local time in minutes at a moment given in UTC; the system's
  // time zone when empty.
  std::function<int(DateTime utc)> utcOffsetMinutesAt;
};

// A measurement file read as RAW lines.
struct MeasurementFile {
  TextLines lines;
  bool isCsv = false;  // converted from a CSV export
  // Why a job file was read as it is: its conversion failed at this line.
  std::string conversionFailure;
};

// The RAW lines of a measurement file, chosen by its extension in any letter
// case:
//   .csv  — converted by CsvToRaw;
//   .raw  — a job file (first line beginning "JOB,") is converted by
//           TMeasData; when its conversion fails the lines are taken as
//           they are;
//   other — the lines as they are (.rw5 included), read once into one
//           buffer.
// Throws std::runtime_error naming the file when it cannot be read.
// `access` says how the file comes into memory (TextLines::Access).
MeasurementFile ReadMeasurementFile(const std::filesystem::path& path,
                                    const ConversionEnvironment& env,
                                    TextLines::Access access = TextLines::Access::kCopy);

// The extension of a path with its dot, upper-cased (ASCII letters only);
// "" when the file name has no dot.
std::string UpperExtension(const std::filesystem::path& path);

}  // namespace pelmorant
