#include "raw/measurement_file.h"

#include <exception>

#include "core/files.h"
#include "geodesy/catalogue.h"
#include "geodesy/geodesy.h"
#include "raw/csv_import.h"
#include "raw/vx_meas_data.h"

namespace pelmorant {

std::string UpperExtension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : ToUpperAscii(name.substr(dot));
}

StringList ReadMeasurementFile(const std::filesystem::path& path, const ConversionEnvironment& env,
                               bool& inputIsCsv) {
  const std::string extension = UpperExtension(path);
  inputIsCsv = extension == ".CSV";
  StringList lines = ReadTextLines(path);

  if (inputIsCsv) {
    ProjectionCatalogue catalogue(env.catalogueFolders, env.notify);
    Geodesy geo;
    StringList raw;
    CsvToRaw(lines, raw, catalogue, geo);
    return raw;
  }

  if (extension == ".RAW" && !lines.empty() && IsJobFileLine(lines.front())) {
    // A job file that cannot be converted is reported as it is.
    try {
      TMeasData job(env.utcOffsetMinutesAt);
      job.ReadJobLines(lines, path.string());
      StringList raw;
      job.WriteRawRecords(raw);
      return raw;
    } catch (const std::exception&) {
    }
  }
  return lines;
}

}  // namespace pelmorant
