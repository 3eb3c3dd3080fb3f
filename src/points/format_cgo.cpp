// CGO and PKT: 41-byte records without a header; the P89 record followed by
// a code.
//   0-34  as P89: number (counted text of 9), byte 10 not read, X, Y, H
//   35    code, counted text of 4 (bytes 35-39)
//   40    not read
#include "points/binary_records.h"

namespace pelmorant {

void ReadCgoRecords(std::string_view bytes, PointDelivery& out) {
  const RecordLayout layout{"CGO", 0, 41};
  ForEachRecord(bytes, layout, out.Report(), [&](std::string_view record, std::size_t number) {
    PointCandidate point;
    point.nr = CountedText(record, 0, 9);
    point.x = RecordDouble(record, 11);
    point.y = RecordDouble(record, 19);
    point.h = RecordDouble(record, 27);
    point.code = CountedText(record, 35, 4);
    out.Offer(point, number);
  });
}

}  // namespace pelmorant
