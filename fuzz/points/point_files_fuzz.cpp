// Fuzzes every point-file reader and the point table behind them. Input: one
// byte choosing the format (its value modulo 10: the nine formats in the
// order of kFormats, then a file of another extension, whose format the INI
// test chooses), then the bytes of the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/encoding.h"
#include "points/crd_file.h"
#include "points/geo_table.h"
#include "points/point_file.h"

namespace {

constexpr pelmorant::PointFormat kFormats[] = {
    pelmorant::PointFormat::kP89, pelmorant::PointFormat::kCgo, pelmorant::PointFormat::kPng,
    pelmorant::PointFormat::kCrd, pelmorant::PointFormat::kDat, pelmorant::PointFormat::kTxt,
    pelmorant::PointFormat::kTng, pelmorant::PointFormat::kRaw, pelmorant::PointFormat::kGsi,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // An exact-size copy: a read past the file is a read past the allocation.
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t choice = data[0] % (std::size(kFormats) + 1);
  const auto format = choice < std::size(kFormats)
                          ? kFormats[choice]
                          : pelmorant::ChooseFreeFormVariant(pelmorant::DecodeInput(bytes));

  pelmorant::TGeoTable table;
  table.SetActive(true);
  std::size_t delivered = 0;
  const auto report = pelmorant::ReadPointData(
      bytes, format, [&](std::string_view nr, std::string_view code, double x, double y, double h) {
        ++delivered;
        table.AddPoint(nr, code, x, y, h);
      });
  if (report.pointCount != delivered) __builtin_trap();
  for (const auto& point : table.Points())
    if (!table.Locate(point.Nr)) __builtin_trap();

  if (format == pelmorant::PointFormat::kCrd) {
    std::size_t records = 0;
    pelmorant::ReadCrdRecords(bytes, [&](const pelmorant::CrdRecord&, std::size_t) { ++records; });
    if (bytes.size() >= pelmorant::kCrdHeaderSize &&
        records != (bytes.size() - pelmorant::kCrdHeaderSize) / pelmorant::kCrdRecordSize)
      __builtin_trap();
  }
  return 0;
}
