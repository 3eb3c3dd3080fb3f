// CRD: the binary result-coordinate file of the field software. The point
// reader takes number, code and X, Y, H from it; the localization side files
// of a report read the same records with their own name rule, so the record
// reader is public.
//
// Layout: a 104-byte file header (skipped), then 66-byte records:
//   0     X (northing), double, metres
//   8     Y (easting), double, metres
//   16    H (height), double, metres
//   24    code, zero-ended text of 31 (bytes 24-54)
//   55    not read
//   56    number, zero-ended text of 9 (bytes 56-64)
//   65    not read by the point reader; the side files read the name up to
//         10 characters (bytes 56-65)
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "points/point_file.h"

namespace pelmorant {

inline constexpr std::size_t kCrdHeaderSize = 104;
inline constexpr std::size_t kCrdRecordSize = 66;

struct CrdRecord {
  double x = kNoValue;  // northing, metres; kNoValue when the bytes are not a finite number
  double y = kNoValue;  // easting, metres
  double h = kNoValue;  // height, metres
  std::string code;     // bytes 24-54, up to the first zero byte
  std::string nr;       // bytes 56-64, up to the first zero byte (point-file rule)
  std::string name10;   // bytes 56-65, up to the first zero byte (side-file rule)
};

// Calls onRecord(record, 1-based record number) for every whole record. A
// file whose length is not 104 plus a whole number of 66-byte records stops
// at its incomplete header or last record: the report says which
// (stop kCutHeader or kCutRecord, stopRecord, stopOffset, stopDetail). Never
// throws on bad data.
using CrdRecordSink = std::function<void(const CrdRecord& record, std::size_t recordNumber)>;
PointReadReport ReadCrdRecords(std::string_view bytes, const CrdRecordSink& onRecord);
// The same for a file; stop kCannotOpen (with the system's reason in
// stopDetail) when it cannot be read.
PointReadReport ReadCrdFile(const std::string& fileName, const CrdRecordSink& onRecord);

}  // namespace pelmorant
