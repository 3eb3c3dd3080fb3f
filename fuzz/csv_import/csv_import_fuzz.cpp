// Fuzzes the CSV import: any bytes as a point export of a GNSS controller,
// converted to RAW records with the real catalogue. The converter may only
// throw when the catalogue cannot be read, which never happens here; every
// record it writes must be one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
  pelmorant::ProjectionCatalogue catalogue({PELMORANT_DATA_DIR});
  pelmorant::Geodesy geodesy;
  pelmorant::CsvToRaw(source, raw, catalogue, geodesy);
  for (const std::string& line : raw)
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  if (!raw.empty() && raw.front() == "left from before") __builtin_trap();
  return 0;
}
