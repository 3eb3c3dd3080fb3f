// What the sections of one report run share: the record cursor, the field
// reader, the layout, the options, the run's geodesy and the point lists.
// Each section owns its own working values; this is the narrow view of the
// run that it is given besides the sections it works with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "core/text_store.h"
#include "geodesy/geodesy.h"
#include "points/geo_table.h"
#include "report/layout.h"
#include "report/options.h"
#include "report/record_cursor.h"
#include "report/survey_outline.h"

namespace pelmorant {

class ReportEnvironment;

// Markers of the program that wrote the file; once seen they hold to the end
// of the record loop.
struct SourceFlags {
  bool fieldGenius = false;
  bool surveyPro4 = false;
  bool conversion = false;  // the file was converted from a .Survey job
};

// The markers of the program that wrote the file, which are looked for
// anywhere in every line: found once in the whole file, as a line can only
// hold them when the file does, so the lines of a file without them are not
// searched one by one.
struct TextMarkers {
  bool fieldGenius = false;  // "FieldGenius"
  bool surveyPro4 = false;   // "wersja programu: 4."
  bool conversion = false;   // ".Survey to .Raw "
  // The lines that begin with "DP,PN", a deleted point, in order.
  std::vector<std::size_t> deletionLines;

  static TextMarkers Of(const TextLines& lines);
};

// The field accessor of the report (GetRecordField): the text after the
// first "," + code up to the next ',', with two adjustments when it is not
// empty: an EL below -999 reads "0.00", and in a FieldGenius file the
// decimal degrees of LN, and of LA when it is positive, become packed
// degrees. The result is a view into the line, or for a converted angle
// into this reader, valid until the next read of the same code.
class FieldReader {
 public:
  explicit FieldReader(const SourceFlags& flags) : flags_(flags) {}
  std::string_view operator()(std::string_view line, std::string_view code) const;

  // Many fields of one record: its fields are found once, then read by
  // their two-character codes without searching the line again.
  class Record {
   public:
    Record(const FieldReader& reader, std::string_view line);
    std::string_view operator()(std::string_view code) const;

   private:
    static constexpr std::size_t kCapacity = 24;
    const FieldReader& reader_;
    std::string_view line_;
    std::uint16_t codes_[kCapacity];       // the first two characters of each field
    std::string_view values_[kCapacity];   // the text after them
    std::size_t count_ = 0;
    bool complete_ = true;                 // every field of the line is indexed
  };

 private:
  std::string_view Adjusted(std::string_view value, std::string_view code) const;

  const SourceFlags& flags_;
  mutable std::string latitude_, longitude_;
};

// The time zone's offset (UTC minus local time, minutes) at moments given in
// UTC, asked of the environment once per quarter of an hour: zones change
// their offset only at such moments.
class ZoneOffsets {
 public:
  explicit ZoneOffsets(const ReportEnvironment& environment) : environment_(environment) {}
  int At(double utcDateTime) const;

 private:
  const ReportEnvironment& environment_;
  mutable long long quarter_ = -1;  // the quarter of an hour cached, -1 none
  mutable int offset_ = 0;
};

// One measured or computed point of the report, in file order: the
// coordinate list and the lists after the record loop are made of them.
// Its texts are kept in the run's PointLists::texts.
struct MeasuredPoint {
  std::string_view name;
  std::string_view code;  // description: the text of the record's "--" field
  double x = 0;          // northing, metres
  double y = 0;          // easting, metres
  double h = kNoValue;   // height, metres; kNoValue when the point has none
  double mp = 0.001;     // horizontal error, metres (0.001 when unknown or zero)
  double mh = 0.001;     // vertical error, metres (0.001 when unknown or zero)
};

// The points of a run.
struct PointLists {
  std::vector<MeasuredPoint> measured;
  // The names and descriptions of the measured points.
  TextStore texts;
  // Points of known coordinates: DE and SP records of the file and the
  // attached coordinate file.
  TGeoTable& known;
  // The grid system of the file's grid point lines: "" not decided yet,
  // "*" none recognised.
  std::string gridSystemName;
};

// The measurement file as the run sees it.
struct RunInput {
  const TextLines& lines;
  std::string fileName;  // full path; empty for lines without a file
  bool isCsv = false;    // the lines came from the CSV converter
};

struct RunContext {
  const ReportOptions& options;
  const ReportEnvironment& environment;
  const RunInput& input;
  const TextMarkers& markers;
  const ZoneOffsets& zone;
  RecordCursor& cursor;
  const FieldReader& fields;
  Layout& layout;
  Geodesy& geo;
  SourceFlags& flags;
  PointLists& points;
  // What was measured, for the sketch of the points.
  SurveyOutline& outline;
  // Codes of the record being handled and of the one handled before it
  // (RecordKey of raw/record.h).
  std::uint32_t recordKey = 0;
  std::uint32_t prevRecordKey = 0;

  ReportWriter& Out() { return layout.Out(); }
  const Columns& Cols() const { return layout.Cols(); }
};

}  // namespace pelmorant
