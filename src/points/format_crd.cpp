/*
 * Reads CRD records. DecodeCrdRecord turns one 66-byte record into a CrdRecord, and ReadCrdRecords
 * hands each decoded record to the caller's sink. ReadCrdFile loads the whole file first, and
 * ReadCrdPoints maps the same records to point candidates for a PointDelivery.
 */
#include "points/binary_records.h"
#include "points/crd_file.h"

namespace pelmorant {

namespace {

const RecordLayout kCrdLayout{"CRD", kCrdHeaderSize, kCrdRecordSize};

CrdRecord DecodeCrdRecord(std::string_view record) {
  CrdRecord r;
  r.x = RecordDouble(record, 0);
  r.y = RecordDouble(record, 8);
  r.h = RecordDouble(record, 16);
  r.code = ZeroEndedText(record, 24, 31);
  // nr and name10 read the same bytes from offset 56; only the field size differs, 9 against 10.
  r.nr = ZeroEndedText(record, 56, 9);
  r.name10 = ZeroEndedText(record, 56, 10);
  return r;
}

}  // namespace

PointReadReport ReadCrdRecords(std::string_view bytes, const CrdRecordSink& onRecord) {
  PointReadReport report;
  report.format = PointFormat::kCrd;
  ForEachRecord(bytes, kCrdLayout, report, [&](std::string_view record, std::size_t number) {
    onRecord(DecodeCrdRecord(record), number);
  });
  return report;
}

PointReadReport ReadCrdFile(const std::string& fileName, const CrdRecordSink& onRecord) {
  PointReadReport report;
  report.format = PointFormat::kCrd;
  std::string bytes;
  // When ReadWholeFile fails, the report it was given is returned and the sink is never called.
  if (!ReadWholeFile(fileName, bytes, report)) return report;
  return ReadCrdRecords(bytes, onRecord);
}

void ReadCrdPoints(std::string_view bytes, PointDelivery& out) {
  ForEachRecord(bytes, kCrdLayout, out.Report(), [&](std::string_view record, std::size_t number) {
    CrdRecord r = DecodeCrdRecord(record);
    PointCandidate point{std::move(r.nr), std::move(r.code), r.x, r.y, r.h};
    out.Offer(point, number);
  });
}

}  // namespace pelmorant
