// P89: 35-byte records without a header.
//   0     number, counted text of 9 (bytes 0-9)
//   10    not read
//   11    X, double
//   19    Y, double
//   27    H, double
// No code.
#include "points/binary_records.h"

namespace pelmorant {

void ReadP89Records(std::string_view bytes, PointDelivery& out) {
  const RecordLayout layout{"P89", 0, 35};
  ForEachRecord(bytes, layout, out.Report(), [&](std::string_view record, std::size_t number) {
    PointCandidate point;
    point.nr = CountedText(record, 0, 9);
    point.x = RecordDouble(record, 11);
    point.y = RecordDouble(record, 19);
    point.h = RecordDouble(record, 27);
    out.Offer(point, number);
  });
}

}  // namespace pelmorant
