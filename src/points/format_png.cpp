// PNG: 40-byte records without a header.
//   0     code, counted text of 2 (bytes 0-2)
//   3     not read
//   4     number, counted text of 9 (bytes 4-13)
//   14    not read
//   15    X, double
//   23    Y, double
//   31    H, double
//   39    not read
#include "points/binary_records.h"

namespace pelmorant {

void ReadPngRecords(std::string_view bytes, PointDelivery& out) {
  const RecordLayout layout{"PNG", 0, 40};
  ForEachRecord(bytes, layout, out.Report(), [&](std::string_view record, std::size_t number) {
    PointCandidate point;
    point.code = CountedText(record, 0, 2);
    point.nr = CountedText(record, 4, 9);
    point.x = RecordDouble(record, 15);
    point.y = RecordDouble(record, 23);
    point.h = RecordDouble(record, 31);
    out.Offer(point, number);
  });
}

}  // namespace pelmorant
