// Fuzzes a whole report run: any bytes as a RAW file, the options chosen by
// the first bytes. A run may end with a RecordError that names the line;
// anything else (a crash, a hang, another exception) is a fault.
//
//   cmake -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ && cmake --build build-fuzz --target fuzz_report
//   build-fuzz/fuzz_report -max_len=8192 corpus/
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/encoding.h"
#include "core/files.h"
#include "report/environment.h"
#include "report/gps_raw_report.h"
#include "report/options.h"

namespace {

class FuzzEnvironment : public pelmorant::ReportEnvironment {
 public:
  pelmorant::DateTime Now() const override { return pelmorant::EncodeDate(2026, 3, 20); }
  int UtcOffsetMinutes() const override { return -60; }
  std::vector<std::filesystem::path> CatalogueFolders() const override { return {PELMORANT_DATA_DIR}; }
  void Notify(const std::string&) const override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  pelmorant::ReportOptions options;
  const std::uint32_t bits = data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24;
  int bit = 0;
  for (const auto& d : pelmorant::StoredOptions()) {
    if (auto p = std::get_if<bool pelmorant::ReportOptions::*>(&d.field)) options.*(*p) = bits >> (bit++ % 32) & 1;
  }
  options.SpinEditPrecBL = 1 + static_cast<int>(bits % 9);
  options.ValEditACRadius = bits & 1 ? "0,05" : "1e9";
  pelmorant::ApplyDependentRules(options);

  FuzzEnvironment env;
  pelmorant::TGpsRawReport report(options, env);
  const std::string text = pelmorant::DecodeInput(
      std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4));
  report.RawLines = pelmorant::SplitLines(text);
  report.TemplateLines = {"$DATAR $DATAP", "$EUPOS_INFO", "$RAPORT", "$RT?", "$WYKAZ_WSP"};
  try {
    report.GenerateReport();
  } catch (const pelmorant::RecordError&) {
  }
  return 0;
}
