// Fuzzes the job-file import: any bytes as the tagged lines of a job file,
// read into points and written as RAW records. A line the reader cannot
// take ends the reading with std::runtime_error naming the line; anything
// else (a crash, another exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/encoding.h"
#include "core/files.h"
#include "raw/vx_meas_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      pelmorant::DecodeInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const pelmorant::StringList lines = pelmorant::SplitLines(text);
  // A fixed zone (UTC+1) so that a run does not depend on the machine.
  pelmorant::TMeasData job([](pelmorant::DateTime) { return -60; });
  try {
    job.ReadJobLines(lines, "fuzz.raw");
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).rfind("fuzz.raw, line ", 0) != 0) __builtin_trap();
    return 0;
  }
  pelmorant::StringList raw;
  job.WriteRawRecords(raw);
  for (const std::string& line : raw)
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  for (const auto& point : job.Points()) {
    if (point.name.size() > 4 * pelmorant::kJobNameChars) __builtin_trap();
    if (job.FindJobPoint(point.name, pelmorant::kJobPointAnyKind) == nullptr) __builtin_trap();
  }
  return 0;
}
