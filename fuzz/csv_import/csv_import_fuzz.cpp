// Fuzzes the CSV import: any bytes as a point export of a GNSS controller,
// converted to RAW records. The catalogue is a short one of the Polish
// systems (the whole one of data/ only makes each run slower). The
// converter may only throw when the catalogue cannot be read, which never
// happens here; every record it writes must be one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../scratch_folder.h"
#include "core/encoding.h"
#include "core/files.h"
#include "geodesy/catalogue.h"
#include "geodesy/geodesy.h"
#include "raw/csv_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      pelmorant::DecodeInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const pelmorant::StringList source = pelmorant::SplitLines(text);
  pelmorant::StringList raw{"left from before"};
  static const std::filesystem::path folder = [] {
    const std::filesystem::path f = pelmorant::fuzz::ScratchFolder::Path();
    pelmorant::fuzz::PutFile(f / "proj.txt",
                             "# name min-x min-y max-x max-y EPSG\n"
                             "\"ETRF2000-PL / CS92\" 100000 100000 900000 900000 2180\n"
                             "\"ETRF2000-PL / CS2000/15\" 5400000 5300000 6200000 5700000 2176\n"
                             "\"ETRF2000-PL / CS2000/21\" 5400000 7300000 6200000 7700000 2178\n"
                             "\"WGS 84 / UTM zone 34N\" 5400000 200000 6200000 800000 32634\n");
    return f;
  }();
  pelmorant::ProjectionCatalogue catalogue({folder});
  pelmorant::Geodesy geodesy;
  pelmorant::CsvToRaw(source, raw, catalogue, geodesy);
  for (const std::string& line : raw)
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  if (!raw.empty() && raw.front() == "left from before") __builtin_trap();
  return 0;
}
