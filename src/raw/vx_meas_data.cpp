/*
 * Reads the tagged lines of a job file into a list of JobPoint and writes them back out as RAW
 * records, so ReadJobLines must run before WriteRawRecords. JOB, LCS and GED lines fill the job
 * header, and each PNT line appends a point. A GPS line completes a measured point with its local
 * time, base name and antenna height. QTY lines fill in the quality of the point that came last.
 * On writing, other points become SP records. A measured point brings its base when the base
 * changes, its antenna height when that changes, and then its EP, GQ and GS records.
 */
#include "raw/vx_meas_data.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/files.h"
#include "core/numbers.h"

namespace pelmorant {

namespace {

// Characters `from` (1-based) to `from + count - 1` of a text, as far as it
// goes.
std::string CharSlice(std::string_view text, std::size_t from, std::size_t count) {
  // CharPrefix counts characters, so the byte size of head is the byte offset where character
  // `from` begins: CharSlice("2019-05-23", 6, 2) skips "2019-" and yields "05". `from` starts at
  // 1.
  const std::string head = CharPrefix(text, from - 1);
  return CharPrefix(text.substr(head.size()), count);
}

// A count of the job file: a whole number of 32 bits, anything else 0.
std::int32_t CountValue(std::string_view text) {
  long long value = 0;
  // Text that is not a number, or does not fit 32 bits, reads 0, so a bad count never stops the
  // import.
  if (!TryParseInt(Trim(text), value) || value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<std::int32_t>(value);
}

// The sum of three 32-bit counts fits in long long and is clamped back into the int32 range here.
std::int32_t Saturated(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// The message begins with the source name and ", ", the prefix that ReadMeasurementFile strips.
[[noreturn]] void ThrowBadLine(std::string_view source, std::size_t lineNumber, const std::string& what) {
  throw std::runtime_error(std::string(source) + ", line " + std::to_string(lineNumber) + ": " + what);
}

// A number at fixed character positions of a date or time field.
int FieldNumber(std::string_view text, std::size_t from, std::size_t count, bool& ok) {
  long long value = 0;
  // ok is only ever cleared, never set back, so one flag reports a failure anywhere in a chain of
  // calls; the 0..9999 range rejects negative values.
  if (!TryParseInt(CharSlice(text, from, count), value) || value < 0 || value > 9999) {
    ok = false;
    return 0;
  }
  return static_cast<int>(value);
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12. MeasurementTime checks the month before it calls this. For example, February
  // 2000 has 29 days because 2000 divides by 400, while 1900 gives 28.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// "2019-05-23" and "10:20:30" (UTC); nullopt when either is not a valid
// calendar date or time of day.
std::optional<DateTime> MeasurementTime(std::string_view date, std::string_view time) {
  // Fixed character positions: "2019-05-23" is read at 1–4, 6–7 and 9–10, and "10:20:30" at 1–2,
  // 4–5 and 7–8. The separators themselves are not checked, and "2019-02-29" fails because 2019 is
  // no leap year.
  bool ok = true;
  const int year = FieldNumber(date, 1, 4, ok);
  const int month = FieldNumber(date, 6, 2, ok);
  const int day = FieldNumber(date, 9, 2, ok);
  const int hour = FieldNumber(time, 1, 2, ok);
  const int minute = FieldNumber(time, 4, 2, ok);
  const int second = FieldNumber(time, 7, 2, ok);
  if (!ok || year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
}

std::string TimeText(DateTime t) {
  const DateParts p = DecodeDateTime(t);
  char buffer[16];
  // Only the time of day is written; the date of t is dropped.
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buffer;
}

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

JobPoint PointOfLine(std::string_view line) {
  JobPoint p;
  p.name = CharPrefix(GetTaggedValue(line, "NM"), kJobNameChars);
  p.code = CharPrefix(GetTaggedValue(line, "CD"), kJobCodeChars);
  p.northingM = ParseNumber(GetTaggedValue(line, "NO"));
  p.eastingM = ParseNumber(GetTaggedValue(line, "ET"));
  p.elevationM = ParseNumber(GetTaggedValue(line, "EL"));
  // LT and LN hold radians: 0.5 reads as about 28.6479 degrees.
  p.latDeg = ParseNumber(GetTaggedValue(line, "LT")) * kRadToDeg;
  p.lonDeg = ParseNumber(GetTaggedValue(line, "LN")) * kRadToDeg;
  p.heightM = ParseNumber(GetTaggedValue(line, "HT"));
  const std::string type = GetTaggedValue(line, "TP");
  // Any other TP value, or none, makes the point kJobPointOther, which is written as an SP record.
  p.kind = static_cast<std::uint8_t>(type == "GPS_BASE" ? kJobPointBase
                                     : type == "GPS_POINT" ? kJobPointMeasured
                                                            : kJobPointOther);
  return p;
}

}  // namespace

bool IsJobFileLine(std::string_view firstLine) { return StartsWith(firstLine, "JOB,"); }

TMeasData::TMeasData(UtcOffsetAt utcOffsetAt) : utcOffsetAt_(std::move(utcOffsetAt)) {
  if (!utcOffsetAt_) utcOffsetAt_ = [](DateTime utc) { return UtcOffsetMinutesAt(utc); };
}

// The result points into points_ and is valid only until the next push_back to it.
JobPoint* TMeasData::FindJobPoint(std::string_view name, int kind) {
  for (JobPoint& p : points_) {
    if (p.name == name && (kind == kJobPointAnyKind || p.kind == kind)) return &p;
  }
  return nullptr;
}

// The measured point a "GPS" line completes. A name measured twice has a
// "GPS" line for each measurement, so the first point of that name not yet
// completed takes it; only when all are, the first of them does.
JobPoint* TMeasData::PointOfGpsLine(std::string_view name) {
  // Cut as PointOfLine cuts PNT names, so a long name still meets its point. With two measured
  // points "A" and three GPS lines for "A", the first two lines go to each point in turn and the
  // third to the first.
  const std::string cut = CharPrefix(name, kJobNameChars);
  for (JobPoint& p : points_) {
    if (p.name == cut && p.kind == kJobPointMeasured && !p.hasGpsLine) return &p;
  }
  return FindJobPoint(cut, kJobPointMeasured);
}

void TMeasData::ReadJobFile(const std::filesystem::path& path) {
  ReadJobLines(ReadTextLines(path), path.string());
}

void TMeasData::ReadJobLines(const StringList& lines, std::string_view sourceName) {
  // Index of the current point: the one "QTY" lines complete.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // An index rather than a pointer, since push_back may move the points.
  std::size_t current = kNone;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string type = line.substr(0, 3);
    if (type == "JOB") {
      jobDate_ = GetTaggedValue(line, "DT");
      // Every ".gfd" is removed, wherever it stands, with case kept.
      jobName_ = ReplacedAll(GetTaggedValue(line, "NM"), ".gfd", "");
    } else if (type == "LCS") {
      localSystemName_ = GetTaggedValue(line, "NM");
    } else if (type == "GED") {
      geoidName_ = GetTaggedValue(line, "NM");
    } else if (type == "PNT") {
      points_.push_back(PointOfLine(line));
      current = points_.size() - 1;
    } else if (type == "GPS") {
      JobPoint* p = PointOfGpsLine(GetTaggedValue(line, "PT"));
      if (p == nullptr) {
        // A GPS line that matches no measured point also ends the current point, so the QTY lines
        // after it are ignored instead of filling the previous point.
        current = kNone;
        continue;
      }
      current = static_cast<std::size_t>(p - points_.data());
      const std::string date = GetTaggedValue(line, "DT");
      const std::string time = GetTaggedValue(line, "US");
      const auto utc = MeasurementTime(date, time);
      // The throw ends the whole read; points already read stay in points_.
      if (!utc) ThrowBadLine(sourceName, i + 1, "not a valid date and time: " + date + " " + time);
      p->baseName = CharPrefix(GetTaggedValue(line, "BS"), kJobNameChars);
      // The offset is taken at each measurement's own moment, so a daylight-saving change between
      // measurements is followed.
      p->time = UtcToLocal(*utc, utcOffsetAt_(*utc));
      p->antennaHeightM = ParseNumber(GetTaggedValue(line, "AH"));
      p->hasGpsLine = true;
    } else if (type == "QTY") {
      // A QTY line before any PNT is ignored. A QTY after a PNT with no GPS line fills that point.
      if (current == kNone) continue;
      JobPoint& p = points_[current];
      p.epochs = CountValue(GetTaggedValue(line, "EP"));
      // GP, GS and BD counts are summed (12 + 8 + 5 = 25). Widening the first operand makes the
      // sum long long, so it cannot overflow before it is clamped.
      p.satellites = Saturated(static_cast<long long>(CountValue(GetTaggedValue(line, "GP"))) +
                               CountValue(GetTaggedValue(line, "GS")) +
                               CountValue(GetTaggedValue(line, "BD")));
      p.pdop = ParseNumber(GetTaggedValue(line, "PD"));
      p.horizontalPrecisionM = static_cast<float>(ParseNumber(GetTaggedValue(line, "PH")));
      p.verticalPrecisionM = static_cast<float>(ParseNumber(GetTaggedValue(line, "PV")));
      p.fixQuality = CharPrefix(GetTaggedValue(line, "FQ"), kJobCodeChars);
    }
  }
}

void TMeasData::WriteRawRecords(StringList& out) {
  out.clear();
  double lastAntennaHeight = kNoValue;
  // A measured point with no base name matches the empty start value and writes no base until some
  // name appears.
  std::string lastBaseName;

  // The job date "2019-05-23" becomes "05-23-2019".
  out.push_back("JB,NM" + jobName_ + ",DT" + CharSlice(jobDate_, 6, 2) + "-" + CharSlice(jobDate_, 9, 2) +
                "-" + CharSlice(jobDate_, 1, 4));
  out.push_back("CS,CO3,ZGPolska,ZN" + localSystemName_ + ",DNWGS84");
  out.push_back("VA,PV3,GN" + geoidName_);

  for (JobPoint& p : points_) {
    const std::string stored = "GS,PN" + p.name + ",N " + FloatToFixed(p.northingM, 3) + ",E " +
                               FloatToFixed(p.eastingM, 3) + ",EL" + FloatToFixed(p.elevationM, 3) +
                               ",--" + p.code;
    if (p.kind == kJobPointOther) {
      // The GS text is reused with its code replaced: "GS,PN1,…" becomes "SP,PN1,…".
      out.push_back("SP" + stored.substr(2));
      continue;
    }
    if (p.kind != kJobPointMeasured) continue;  // a base is written where it is used

    // A base is written whenever the base name differs from that of the previous measured point,
    // so a base that returns after another is written again. A name with no base point of that
    // name writes nothing.
    if (p.baseName != lastBaseName) {
      lastBaseName = p.baseName;
      if (JobPoint* base = FindJobPoint(p.baseName, kJobPointBase)) {
        // A base with no time takes that of its first rover point; this changes points_.
        if (base->time == 0) base->time = p.time;
        out.push_back("RG,BT" + TimeText(base->time));
        out.push_back("BP,PN" + p.baseName + ",LA" + DegToPackedDms(base->latDeg) + ",LN" +
                      DegToPackedDms(base->lonDeg) + ",HT" + FloatToFixed(base->heightM, 3) + ",SG0");
      }
    }
    // Exact comparison: any change of height, however small, writes a new AH record.
    if (p.antennaHeightM != lastAntennaHeight) {
      lastAntennaHeight = p.antennaHeightM;
      out.push_back("AH,DCROVER,MA" + FloatToFixed(p.antennaHeightM, 4));
    }
    const int solution = Contains(ToUpperAscii(p.fixQuality), "FIX") ? 10 : 0;
    out.push_back("EP,TM" + TimeText(p.time) + ",LA" + DegToPackedDms(p.latDeg) + ",LN" +
                  DegToPackedDms(p.lonDeg) + ",HT" + FloatToFixed(p.heightM, 3) + ",RH" +
                  FloatToFixed(p.horizontalPrecisionM, 6) + ",RV" + FloatToFixed(p.verticalPrecisionM, 6) +
                  ",DH,DV,GM" + std::to_string(solution) + ",CL1");
    out.push_back("GQ,DCROVER,SV" + std::to_string(p.satellites) + ",PD" + FloatToFixed(p.pdop, 6) + ",NE" +
                  std::to_string(p.epochs));
    out.push_back(stored);
  }
}

}  // namespace pelmorant
