// RAW and RW5: survey records. Only known-coordinate records hold points:
// DE (point of known coordinates), SP (stored or computed grid point) and GS
// (stored GNSS point). Comment lines, including records wrapped in a
// comment ("--GS,..."), are not read.
#include "core/numbers.h"
#include "raw/record.h"
#include "points/point_readers.h"

namespace pelmorant {

std::optional<PointCandidate> ParseSurveyRecord(std::string_view line) {
  if (line.size() < 3) return std::nullopt;
  const std::string_view type = line.substr(0, 2);
  if (type != "DE" && type != "SP" && type != "GS") return std::nullopt;
  PointCandidate point;
  point.nr = RecordField(line, "PN");
  point.x = ParseNumber(RecordField(line, "N "));
  point.y = ParseNumber(RecordField(line, "E "));
  point.h = ParseNumber(RecordField(line, "EL"));
  point.code = RecordField(line, "--");
  return point;
}

namespace {

// "--GS,..." and the like: a point record kept as a comment. Field programs
// write the grid coordinates of a GNSS shot this way; the report reads them
// from its own RAW file, a coordinate file does not.
bool IsWrappedPointRecord(std::string_view line) {
  return line.size() > 5 && line.substr(0, 2) == "--" && line[4] == ',' &&
         ParseSurveyRecord(line.substr(2)).has_value();
}

}  // namespace

void ReadSurveyRecords(std::string_view text, PointDelivery& out) {
  std::size_t wrapped = 0;
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    std::optional<PointCandidate> point = ParseSurveyRecord(line);
    if (point) {
      out.Offer(*point, number);
      return;
    }
    out.Skip(number);
    if (IsWrappedPointRecord(line)) ++wrapped;
  });
  if (wrapped > 0)
    out.Report().note = std::to_string(wrapped) +
                        (wrapped == 1 ? " point record is" : " point records are") +
                        " written as comment lines (--GS,...) and not read: a coordinate file "
                        "gives only its DE, SP and GS records";
}

}  // namespace pelmorant
