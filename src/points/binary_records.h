// Fixed-length records of the binary point files: little-endian, packed,
// IEEE 754 doubles, counted and zero-ended texts. Every accessor checks the
// record size first; a length byte is never trusted beyond its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "points/point_readers.h"

namespace pelmorant {

// The little-endian IEEE 754 double at `offset`; a value that is not a finite
// number (NaN, infinity: damaged data) reads as kNoValue. kNoValue when the
// eight bytes do not lie inside the record.
double RecordDouble(std::string_view record, std::size_t offset);

// Counted text of `size` characters at `offset`: a length byte followed by
// `size` character bytes; the text is the first min(length, size) of them.
// With `stopAtZero` it also ends at its first zero byte. Decoded to UTF-8.
std::string CountedText(std::string_view record, std::size_t offset, std::size_t size,
                        bool stopAtZero = false);

// Zero-ended text of `size` bytes at `offset`: the characters up to the first
// zero byte or up to `size`. Decoded to UTF-8.
std::string ZeroEndedText(std::string_view record, std::size_t offset, std::size_t size);

// Layout of a file of fixed-length records.
struct RecordLayout {
  std::string_view formatName;  // for the stop message
  std::size_t headerSize;       // bytes skipped at the start of the file
  std::size_t recordSize;
};

// Calls `onRecord`(record bytes, 1-based record number) for every whole
// record after the header. A file that ends inside the header or inside a
// record stops there with the place and reason in the report. An empty file
// is not damaged: it simply holds no record.
template <class OnRecord>
void ForEachRecord(std::string_view bytes, const RecordLayout& layout, PointReadReport& report,
                   OnRecord&& onRecord);

// Sets the stop fields of the report for a file cut inside its header or
// inside record `recordNumber` (0 = the header) at `offset`.
void StopAtCutRecord(PointReadReport& report, const RecordLayout& layout, std::size_t recordNumber,
                     std::uint64_t offset, std::size_t bytesThere);

template <class OnRecord>
void ForEachRecord(std::string_view bytes, const RecordLayout& layout, PointReadReport& report,
                   OnRecord&& onRecord) {
  if (bytes.empty() && layout.headerSize == 0) return;
  if (bytes.size() < layout.headerSize) {
    StopAtCutRecord(report, layout, 0, 0, bytes.size());
    return;
  }
  std::size_t offset = layout.headerSize;
  std::size_t number = 0;
  while (offset < bytes.size()) {
    ++number;
    const std::size_t left = bytes.size() - offset;
    if (left < layout.recordSize) {
      StopAtCutRecord(report, layout, number, offset, left);
      return;
    }
    onRecord(bytes.substr(offset, layout.recordSize), number);
    offset += layout.recordSize;
  }
}

}  // namespace pelmorant
