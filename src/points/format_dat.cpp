// DAT: 109-byte records; the first record is a header and is skipped.
//   0     number, counted text of 18 (bytes 0-18) that also ends at its first
//         zero byte
//   19    not read
//   20    X, double
//   28    Y, double
//   62    deletion flag: a record whose byte 62 is 1 is skipped
// Other bytes are not read. The format has no height and no code.
#include "points/binary_records.h"

namespace pelmorant {

void ReadDatRecords(std::string_view bytes, PointDelivery& out) {
  const RecordLayout layout{"DAT", 109, 109};
  ForEachRecord(bytes, layout, out.Report(), [&](std::string_view record, std::size_t number) {
    if (record[62] == 1) {
      out.Skip(number);
      return;
    }
    PointCandidate point;
    point.nr = CountedText(record, 0, 18, /*stopAtZero=*/true);
    point.x = RecordDouble(record, 20);
    point.y = RecordDouble(record, 28);
    out.Offer(point, number);
  });
}

}  // namespace pelmorant
