/*
 * Decodes the fields of fixed-length little-endian records and fills the report when a file is cut
 * short. Each reader checks the offset against the record view before touching bytes, so it never
 * reads past the slice. Texts are clipped to their field and passed through DecodeInput.
 * StopAtCutRecord writes the stop fields that ForEachRecord leaves to it on a short header or
 * record.
 */
#include "points/binary_records.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/encoding.h"

namespace pelmorant {

double RecordDouble(std::string_view record, std::size_t offset) {
  // Written as a subtraction so that offset + 8 cannot overflow. For example, a 66-byte record
  // with offset 60 leaves 6 bytes and returns kNoValue.
  if (offset > record.size() || record.size() - offset < 8) return kNoValue;
  std::uint64_t bits = 0;
  // Byte 7 is shifted in first, so byte 0 ends as the lowest byte: the value is little-endian
  // whatever the host's order.
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | static_cast<unsigned char>(record[offset + static_cast<std::size_t>(i)]);
  const double value = std::bit_cast<double>(bits);
  return std::isfinite(value) ? value : kNoValue;
}

std::string CountedText(std::string_view record, std::size_t offset, std::size_t size,
                        bool stopAtZero) {
  if (offset >= record.size()) return {};
  std::size_t length = static_cast<unsigned char>(record[offset]);
  // The length byte may exceed the field; capping it at `size` keeps the text inside the field.
  if (length > size) length = size;
  std::string_view text = record.substr(offset + 1, length);  // substr clamps at the end
  if (stopAtZero) {
    const auto zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
  }
  return DecodeInput(text);
}

std::string ZeroEndedText(std::string_view record, std::size_t offset, std::size_t size) {
  if (offset >= record.size()) return {};
  std::string_view text = record.substr(offset, size);
  const auto zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return DecodeInput(text);
}

void StopAtCutRecord(PointReadReport& report, const RecordLayout& layout, std::size_t recordNumber,
                     std::uint64_t offset, std::size_t bytesThere) {
  // Record number 0 stands for the header, so the message quotes headerSize instead of recordSize.
  report.stop = recordNumber == 0 ? PointReadStop::kCutHeader : PointReadStop::kCutRecord;
  report.stopRecord = recordNumber;
  report.stopOffset = offset;
  const std::size_t expected = recordNumber == 0 ? layout.headerSize : layout.recordSize;
  report.stopDetail = "the file ends " + std::to_string(bytesThere) + " bytes into the " +
                      std::to_string(expected) + "-byte " +
                      (recordNumber == 0 ? std::string(layout.formatName) + " header"
                                         : std::string(layout.formatName) + " record " +
                                               std::to_string(recordNumber));
}

}  // namespace pelmorant
