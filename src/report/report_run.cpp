/*
 * Runs one report from a template and a measurement file's lines. Execute sets the report and file
 * dates and adds a body tag where the template has none. When only a coordinate-list tag is
 * present, it first runs a copy of itself into a DiscardingWriter to fill the point lists.
 * RunTemplate writes the template lines, runs ReportBody at a body tag, and turns lines with a
 * late tag into placeholders that FillLateLine fills when the writer finishes. ReportBody resets
 * the sections, then RecordLoop normalizes each line, stores its record key in the shared context
 * ctx_ (which also exposes the markers, zone offsets and field reader), and Dispatch hands it to a
 * section by its two-letter code.
 */
#include "report/report_run.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include "core/datetime.h"
#include "core/files.h"
#include "raw/record.h"
#include "report/environment.h"
#include "report/lists.h"
#include "report/template_tags.h"
#include "report/value_format.h"

namespace pelmorant {
namespace {

// Only a line that is the tag and nothing else runs the body, while TemplateContains matches the
// tag anywhere in a line.
bool IsBodyTag(std::string_view line) { return line == "$RAPORT" || line == "$REPORT"; }

// True when any line holds the tag as a substring; an empty template gives false.
bool TemplateContains(const StringList& lines, std::string_view tag) {
  for (const auto& l : lines)
    if (Contains(l, tag)) return true;
  return false;
}

// A line of fewer than four characters is not a record.
bool TooShort(std::string_view line) { return !HasMoreCharsThan(line, 3); }

}  // namespace

// One pass over the whole text looks for all four markers. Each of the first three only sets a
// flag. For the last marker, each reported match adds the line starting at that position to
// deletionLines, and its callback alone returns true.
TextMarkers TextMarkers::Of(const TextLines& lines) {
  constexpr std::string_view kMarkers[] = {"FieldGenius", "wersja programu: 4.",
                                           ".Survey to .Raw ", "DP,PN"};
  TextMarkers m;
  ForEachNeedle(lines.Text(), kMarkers, [&m, &lines](std::size_t k, std::size_t at) {
    switch (k) {
      case 0: m.fieldGenius = true; return false;
      case 1: m.surveyPro4 = true; return false;
      case 2: m.conversion = true; return false;
      default:
        // A match for which LineStartingAt yields no line is left out.
        if (const auto line = lines.LineStartingAt(at)) m.deletionLines.push_back(*line);
        return true;
    }
  });
  return m;
}

// Caches the environment's offset per slot of floor(value × 96). For example, 0.5 and 0.51 both
// give slot 48 (48.96 floors to 48), so the second call reuses the cached offset.
int ZoneOffsets::At(double utcDateTime) const {
  const double quarters = std::floor(utcDateTime * 96);
  // A negative, NaN or very large value would not fit the cast to long long, so it is looked up
  // directly and the cache stays as it was.
  if (!(quarters >= 0 && quarters < 1e15)) return environment_.UtcOffsetMinutesAt(utcDateTime);
  const auto quarter = static_cast<long long>(quarters);
  if (quarter != quarter_) {
    offset_ = environment_.UtcOffsetMinutesAt(utcDateTime);
    quarter_ = quarter;
  }
  return offset_;
}

// Finds the field's value by searching the whole line, then applies Adjusted.
std::string_view FieldReader::operator()(std::string_view line, std::string_view code) const {
  return Adjusted(TaggedValueView(line, code), code);
}

namespace {
// Packs two bytes into one key with the first byte high, so "EL" gives 0x454C. The view must hold
// at least two bytes.
std::uint16_t CodeOf(std::string_view two) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(two[0]) << 8 |
                                    static_cast<unsigned char>(two[1]));
}
}  // namespace

// Splits the line once into at most kCapacity code/value pairs, skipping the text before the first
// comma. For example, "SS,OP1,AR90,X" yields OP→"1" and AR→"90", while the one-byte field "X" is
// dropped. A field of exactly two bytes gives an empty value.
FieldReader::Record::Record(const FieldReader& reader, std::string_view line)
    : reader_(reader), line_(line) {
  // Every comma starts a field, which runs to the next comma; the first
  // field with a code wins. The fields are short, so the line is walked by
  // hand, once.
  const char* const end = line.data() + line.size();
  const char* comma = line.data();
  while (comma != end && *comma != ',') ++comma;
  while (comma != end) {
    const char* const field = comma + 1;
    const char* next = field;
    while (next != end && *next != ',') ++next;
    // A field shorter than a code has none.
    if (next - field >= 2) {
      // Once the table is full, later fields are not stored, and complete_ records that lookups
      // must fall back to the line.
      if (count_ == kCapacity) {
        complete_ = false;
        break;
      }
      codes_[count_] = CodeOf({field, 2});
      values_[count_++] = {field + 2, static_cast<std::size_t>(next - field - 2)};
    }
    comma = next;
  }
}

std::string_view FieldReader::Record::operator()(std::string_view code) const {
  // A code that is not two bytes long cannot be a key, so the line itself is searched.
  if (code.size() != 2) return reader_(line_, code);
  const std::uint16_t key = CodeOf(code);
  // Fields are stored in line order, so the first field with the code wins.
  for (std::size_t i = 0; i < count_; ++i)
    if (codes_[i] == key) return reader_.Adjusted(values_[i], code);
  // A code missing from a complete table is absent from the line. In a truncated table it may sit
  // in an unstored field, so the line is searched.
  return complete_ ? std::string_view() : reader_(line_, code);
}

// An elevation below -999, such as "-1000.5", becomes "0.00". With the fieldGenius flag, a
// longitude, or a latitude above zero, becomes packed DMS. Empty and other values come back
// unchanged.
std::string_view FieldReader::Adjusted(std::string_view value, std::string_view code) const {
  if (value.empty()) return value;
  // Only a value with a minus in it can be below -999.
  if (code == "EL" && ContainsByte(value, '-') && ParseNumber(value) < -999.0) return "0.00";
  if (flags_.fieldGenius) {
    if (code == "LN") return longitude_ = DegToPackedDms(ParseNumber(value));
    if (code == "LA" && ParseNumber(value) > 0) return latitude_ = DegToPackedDms(ParseNumber(value));
  }
  return value;
}

// Members are built in the header's declaration order, not this list's order, so job_ and base_
// get control_ and normalizer_ before those are constructed. At that point they may only keep the
// references. ctx_ gathers references to the members declared before it.
ReportRun::ReportRun(TGpsRawReport& report, const TextLines& lines, const ReportOptions& options,
                     const ReportEnvironment& environment, ReportWriter& writer)
    : report_(report),
      input_{lines, report.RawFileName, report.InputIsCsv},
      markers_(TextMarkers::Of(lines)),
      zone_(environment),
      cursor_(lines),
      fields_(flags_),
      layout_(writer, options),
      points_{{}, {}, report.PointTable, {}},
      outline_(report.RecordOutline),
      ctx_{options, environment, input_, markers_, zone_, cursor_, fields_, layout_, geo_, flags_,
           points_, outline_},
      job_(ctx_, control_),
      record_(ctx_, job_),
      equipment_(ctx_),
      base_(ctx_, record_, job_, normalizer_),
      normalizer_(ctx_, record_, base_, equipment_),
      side_(ctx_, report.LocFileName),
      gnss_(ctx_, record_, base_, equipment_, job_, side_, normalizer_),
      station_(ctx_, equipment_),
      computations_(ctx_, record_, base_, equipment_, job_),
      control_(ctx_, record_, job_, equipment_, normalizer_) {}

RunSummary ReportRun::Execute(const StringList& templateLines) {
  // The file date stays empty when there is no file name or its dates cannot be read.
  reportDate_ = FormatShortDate(ctx_.environment.Now());
  fileDate_.clear();
  if (FileDates dates; !input_.fileName.empty() && GetFileDates(PathFromUtf8(input_.fileName), dates))
    fileDate_ = FormatShortDate(dates.written);

  // A template without any tag gets the report at its end.
  StringList lines = templateLines;
  if (!TemplateContains(lines, "$RAPORT") && !TemplateContains(lines, "$REPORT") &&
      !TemplateContains(lines, "$WYKAZ_WSP") && !TemplateContains(lines, "$COORD_LIST"))
    lines.push_back("$REPORT");

  if (!TemplateContains(lines, "$REPORT") && !TemplateContains(lines, "$RAPORT")) {
    // Only a coordinate-list tag: the body runs once on its own, filling the
    // point lists, and its text is dropped.
    StringList withBody = lines;
    withBody.push_back("$REPORT");
    DiscardingWriter discard;
    // A fresh run over the same input starts every section from scratch. It calls RunTemplate
    // rather than Execute, so it cannot start another inner run.
    ReportRun inner(report_, input_.lines, ctx_.options, ctx_.environment, discard);
    inner.reportDate_ = reportDate_;
    inner.fileDate_ = fileDate_;
    inner.RunTemplate(withBody);
    // Only results are taken over: the point lists, the record count, the attached-file report,
    // the outline and the correction stream that late lines read.
    points_.measured = std::move(inner.points_.measured);
    points_.texts = std::move(inner.points_.texts);
    recordCount_ = inner.recordCount_;
    attachedFileReport_ = inner.attachedFileReport_;
    outline_ = std::move(inner.outline_);
    equipment_.SetCorrectionStream(inner.equipment_.CorrectionStream());
  }
  // With a body tag, the body runs here. After an inner run, this pass writes only template text,
  // and the coordinate list comes from the copied points when the placeholders are filled.
  RunTemplate(lines);
  RunSummary summary;
  summary.pointCount = points_.measured.size();
  summary.recordCount = recordCount_;
  summary.valuesLeftOut = layout_.Cols().LeftOut();
  summary.attachedFile = attachedFileReport_;
  summary.outline = std::move(outline_);
  return summary;
}

// Each template line is a body tag, a plain line written at once, or a late line stored in
// lateLines_. The stored line's index becomes its placeholder id, so the first late line is 0 and
// the next is 1.
void ReportRun::RunTemplate(const StringList& templateLines) {
  ReportWriter& out = layout_.Out();
  for (const auto& line : templateLines) {
    if (IsBodyTag(line)) {
      ReportBody();
      continue;
    }
    std::string text =
        SubstituteTemplateLine(line, reportDate_, fileDate_, ctx_.options.EditCtrlPtSuffix);
    if (LateTagOf(text) == LateTag::kNone) {
      out.Line(text);
    } else {
      lateLines_.push_back(std::move(text));
      out.Placeholder(lateLines_.size() - 1);
    }
  }
  // Finish runs after every line, so FillLateLine sees the correction stream and point lists of
  // the whole run.
  out.Finish([this](std::size_t id) { FillLateLine(id); });
}

// The tag is read again from the stored text. kNone cannot arrive here, because only tagged lines
// are stored.
void ReportRun::FillLateLine(std::size_t id) {
  const std::string& line = lateLines_[id];
  const std::string& stream = equipment_.CorrectionStream();
  switch (LateTagOf(line)) {
    case LateTag::kCorrectionSource: WriteCorrectionSource(layout_.Out(), stream); break;
    case LateTag::kCoordinateList: WriteCoordinateList(ctx_); break;
    case LateTag::kRtKind: layout_.Out().Line(WithRtKind(line, stream)); break;
    case LateTag::kNone: break;
  }
}

void ReportRun::ReportBody() {
  // Each body starts from the same systems and from cleared points, outline, known points, open
  // table and flags, so a second body tag does not see the first one's records.
  geo_.SetSourceSystem("1992");
  geo_.SetTargetSystem("1992");
  job_.StartBody();
  side_.StartBody();
  gnss_.StartBody();

  points_.measured.clear();
  // Room for a point every third line (total-station jobs store one about
  // every third line, GNSS jobs one in about twenty) so that a long list is
  // not copied as it grows: pages of the room that no point reaches are
  // never touched.
  points_.measured.reserve(input_.lines.size() / 3);
  outline_ = SurveyOutline(outline_.Recording());
  points_.known.Clear();
  points_.gridSystemName.clear();
  layout_.SetOpenTable(kNoTable);
  flags_ = SourceFlags{};
  control_.StartBody();
  normalizer_.StartBody();
  equipment_.StartBody();
  base_.StartBody();
  station_.StartBody();

  RecordLoop();

  // The averaged points and the control list are written only after the last record.
  side_.EndBody();
  if (ctx_.options.CheckBoxAvCoord) WriteAveragedPoints(ctx_);
  // With this option off, attachedFileReport_ keeps what it already held, such as a result taken
  // over from the inner run.
  if (ctx_.options.CheckBoxCtrlPtsCoord)
    attachedFileReport_ = WriteControlList(ctx_, report_.AttachedCoordFile);
}

// Comments that nothing reads get key "--" and are neither counted nor dispatched. Lines of fewer
// than four characters are skipped without touching the keys. Every other line gets its record
// key, with the old key moved to prevRecordKey.
void ReportRun::RecordLoop() {
  cursor_.Reset();
  while (cursor_.Advance()) {
    try {
      if (IsIgnoredComment(cursor_.Line())) {
        normalizer_.PassOver();
        ctx_.prevRecordKey = ctx_.recordKey;
        ctx_.recordKey = RecordKey("--");
        continue;
      }
      normalizer_.Normalize();
      // The line is read after Normalize, so the checks below see the normalized line.
      const std::string_view line = cursor_.Line();
      if (TooShort(line)) continue;
      ctx_.prevRecordKey = ctx_.recordKey;
      ctx_.recordKey = RecordKey(RecordCodeView(line));
      Dispatch();
    } catch (const RecordError&) {
      throw;
    } catch (const WriteError&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      throw RecordError(cursor_.Index() + 1, e.what());
    }
  }
}

// Most lines of a GNSS job are statistics comments, read from the store
// record before the loop reaches them; a comment that the normalization
// leaves as it is and no section reads is passed over, not dispatched.
bool ReportRun::IsIgnoredComment(std::string_view line) const {
  // The comment is passed over only if all three leave it alone; one reader is enough for it to be
  // dispatched.
  return normalizer_.LeavesComment(line) && !equipment_.ReadsComment(line) &&
         !computations_.ReadsComment(line);
}

// The records in the dispatch order. A record gated by an option is ignored
// while the option is off; no other record takes its code.
void ReportRun::Dispatch() {
  // Every case ending in break is counted, including the no-op codes EE, BD, BR and GP and gated
  // records whose option is off. Comments and unknown codes return before the count. For PJ, DT,
  // HA, VA and CS, the IsNew check is evaluated before the option, so it runs even while the
  // option is off.
  const ReportOptions& opt = ctx_.options;
  const std::string_view line = cursor_.Line();
  switch (ctx_.recordKey) {
    case RecordKey("JB"): job_.OnJob(); break;
    case RecordKey("ES"):
      if (opt.CheckBoxES) job_.OnEllipsoid();
      break;
    case RecordKey("PJ"):
      if (job_.IsNewProjection(line) && opt.CheckBoxPJ) job_.OnProjection();
      break;
    case RecordKey("DT"):
      if (job_.IsNewDatum(line) && opt.CheckBoxDT) job_.OnDatumTransformation();
      break;
    case RecordKey("HA"):
      if (job_.IsNewHorizontalAdjustment(line) && opt.CheckBoxHA) job_.OnHorizontalAdjustment();
      break;
    case RecordKey("VA"):
      if (job_.IsNewVerticalAdjustment(line) && opt.CheckBoxVA) job_.OnVerticalAdjustment();
      break;
    case RecordKey("CS"):
      if (job_.IsNewCoordinateSystem(line) && opt.CheckBoxCS) job_.OnCoordinateSystem();
      break;
    case RecordKey("EE"): break;
    case RecordKey("EP"): record_.ParseRecordFields(line); break;
    case RecordKey("RX"): equipment_.OnRawAntennaHeight(); break;
    case RecordKey("EQ"):
      if (opt.CheckBoxEQ) equipment_.OnReceiver();
      break;
    case RecordKey("AH"): equipment_.OnAntennaHeight(); break;
    case RecordKey("MO"): station_.OnMode(); break;
    case RecordKey("LS"):
      // An LS record with an HI field carries instrument heights; any other LS record is a rod
      // height.
      if (!RecordFieldView(line, "HI").empty())
        station_.OnInstrumentHeights();
      else
        equipment_.OnRodHeight();
      break;
    case RecordKey("OC"): station_.OnStationSetup(); break;
    case RecordKey("BK"): station_.OnBacksight(); break;
    case RecordKey("SS"): station_.OnSideShot(); break;
    // Backsight readings of angle sets: the backsight check reads the first.
    case RecordKey("BD"):
    case RecordKey("BR"): break;
    case RecordKey("FD"): station_.OnForesightReading(TotalStation::Face::kDirect); break;
    case RecordKey("FR"): station_.OnForesightReading(TotalStation::Face::kReverse); break;
    case RecordKey("BL"):
      // Both values come through the adjusting field reader.
      record_.DefaultRmsH.assign(fields_(line, "HP"));
      record_.DefaultRmsV.assign(fields_(line, "VP"));
      break;
    case RecordKey("OF"): computations_.OnOffset(); break;
    case RecordKey("GP"): break;
    case RecordKey("SP"): computations_.OnStoredPoint(); break;
    case RecordKey("DE"): computations_.OnKnownPoint(); break;
    case RecordKey("GS"): gnss_.OnStoreRecord(); break;
    case RecordKey("GK"):
      // A GK record is stored only when the conversion marker was not found.
      if (!flags_.conversion) gnss_.OnStoreRecord();
      break;
    case RecordKey("CT"): control_.OnControlPoint(); break;
    case RecordKey("RP"): control_.OnControlMeasurement(); break;
    case RecordKey("GR"):
    case RecordKey("AP"): control_.OnAdjustedCoordinates(); break;
    case RecordKey("GQ"): record_.ParseQualityRecord(line); break;
    case RecordKey("CV"): record_.rec.RecSatCount.assign(fields_(line, "SV")); break;
    case RecordKey("BP"): base_.OnBasePoint(); break;
    case RecordKey("RG"): base_.OnReceiverSettings(); break;
    case RecordKey("--"):
      // A comment that reaches here leaves recordCount_ unchanged.
      equipment_.OnComment();
      computations_.OnComment();
      return;  // a comment is not a record
    default: return;
  }
  ++recordCount_;
}

}  // namespace pelmorant
