/*
 * Reads a measurement file as RAW lines, choosing the path by its upper-cased extension. A CSV
 * export is converted through CsvToRaw with a new catalogue and Geodesy. A .RAW file whose first
 * line begins "JOB," goes through TMeasData. Any other file keeps its lines as read. When a job
 * conversion fails, the lines stay as read and the reason goes into conversionFailure.
 */
#include "raw/measurement_file.h"

#include <exception>

#include "core/files.h"
#include "geodesy/catalogue.h"
#include "geodesy/geodesy.h"
#include "raw/csv_import.h"
#include "raw/vx_meas_data.h"

namespace pelmorant {

// Only the file name is searched, so a dot in a folder name does not count, and the last dot wins:
// "a.b.csv" gives ".CSV".
std::string UpperExtension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : ToUpperAscii(name.substr(dot));
}

MeasurementFile ReadMeasurementFile(const std::filesystem::path& path,
                                    const ConversionEnvironment& env, TextLines::Access access) {
  const std::string extension = UpperExtension(path);
  MeasurementFile file;
  file.isCsv = extension == ".CSV";
  file.lines = TextLines::ReadFile(path, access);
  const auto asList = [&file] {
    StringList list;
    list.reserve(file.lines.size());
    for (std::size_t i = 0; i < file.lines.size(); ++i) list.emplace_back(file.lines[i]);
    return list;
  };

  if (file.isCsv) {
    ProjectionCatalogue catalogue(env.catalogueFolders, env.notify);
    Geodesy geo;
    StringList raw;
    CsvToRaw(asList(), raw, catalogue, geo);
    file.lines = TextLines::FromLines(raw);
    return file;
  }

  if (extension == ".RAW" && !file.lines.empty() && IsJobFileLine(file.lines[0])) {
    // A job file that cannot be converted is reported as it is.
    try {
      TMeasData job(env.utcOffsetMinutesAt);
      job.ReadJobLines(asList(), path.string());
      StringList raw;
      job.WriteRawRecords(raw);
      file.lines = TextLines::FromLines(raw);
    } catch (const std::bad_alloc&) {
      // Running out of memory is passed on rather than kept as a conversion failure.
      throw;
    } catch (const std::exception& e) {
      // "FILE, line 3: why" names the file the caller knows already.
      std::string why = e.what();
      const std::string prefix = path.string() + ", ";
      if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
      file.conversionFailure = why;
    }
  }
  return file;
}

}  // namespace pelmorant
