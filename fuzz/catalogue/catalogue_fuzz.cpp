// Fuzzes the catalogue proj.txt: the first 16 bytes are a point (x, y), the
// rest the catalogue file. Finding the point's system and the EPSG code of
// the first line's name never fail, and a name found is one of a line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "../scratch_folder.h"
#include "geodesy/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  double x = 0, y = 0;
  std::memcpy(&x, data, 8);
  std::memcpy(&y, data + 8, 8);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 16, size - 16);
  const std::filesystem::path folder = pelmorant::fuzz::ScratchFolder::Path();
  pelmorant::fuzz::PutFile(folder / std::string(pelmorant::kProjectionFileName), bytes);

  pelmorant::ProjectionCatalogue catalogue({folder});
  if (!catalogue.LocateProjectionFile()) __builtin_trap();
  const std::string system = catalogue.FindSystemByExtent(x, y);
  if (!system.empty() && system.front() == '#') __builtin_trap();
  const std::string firstName(bytes.substr(0, bytes.find_first_of(" \t\r\n|")));
  const std::string code = catalogue.GetEpsgCode(firstName);
  if (!system.empty()) catalogue.GetEpsgCode(system);
  (void)code;
  return 0;
}
