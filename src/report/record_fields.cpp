/*
 * Copies a record line's fields, looked up by two-letter code, into the current record's strings,
 * and derives what the line leaves out: the horizontal error from its north and east parts, and
 * the time and date from GPS week and seconds. The quality record also writes the date line
 * through the job sections.
 */
#include "report/record_fields.h"

#include <cmath>
#include <cstdio>

#include "core/datetime.h"
#include "core/numbers.h"
#include "core/text.h"
#include "report/environment.h"
#include "report/job_sections.h"
#include "report/run_context.h"
#include "report/value_format.h"

namespace pelmorant {

void CurrentRecord::Clear() {
  for (std::string* field : {&RecTime, &RecLat, &RecLon, &RecHeight, &RecRmsH, &RecRmsN, &RecRmsE,
                             &RecRmsV, &RecCL, &RecMode, &RecDH, &RecDV, &RecPdop, &RecSatCount,
                             &RecReadings, &RecDate})
    field->clear();
}

void RecordFields::ParseRecordFields(std::string_view line) {
  const FieldReader::Record field(ctx_.fields, line);
  rec.RecTime.assign(field("TM"));
  // Cuts the fraction of seconds, "10:30:15.25" becoming "10:30:15"; a dot at position 0 leaves
  // the text as it is.
  if (const auto dot = rec.RecTime.find('.'); dot != std::string::npos && dot > 0)
    rec.RecTime.erase(dot);
  rec.RecLat.assign(field("LA"));
  rec.RecLon.assign(field("LN"));
  rec.RecHeight.assign(field("HT"));
  // Falls back to EL when HT is absent or empty.
  if (rec.RecHeight.empty()) rec.RecHeight.assign(field("EL"));
  rec.RecRmsH.assign(field("RH"));
  rec.RecRmsN.assign(field("RN"));
  rec.RecRmsE.assign(field("RE"));
  rec.RecRmsV.assign(field("RV"));
  rec.RecCL.assign(field("CL"));
  if (const std::string_view gm = field("GM"); !gm.empty()) {
    long long code = 0;
    const bool fixed = TryParseInt(TrimView(gm), code) && (code == 4 || code == 10);
    // A mode already set is replaced only by GM codes 4 or 10; an empty mode takes any GM.
    if (rec.RecMode.empty() || fixed) rec.RecMode = SolutionName(gm);
  }
  CompleteHorizontalError();
  rec.RecDH.assign(field("DH"));
  rec.RecDV.assign(field("DV"));
}

void RecordFields::CompleteHorizontalError() {
  // Only when RH is missing: RN 0.003 and RE 0.004 give sqrt(0.000025) = 0.005, written as
  // "0.0050".
  if (rec.RecRmsH.empty() && !rec.RecRmsN.empty() && !rec.RecRmsE.empty()) {
    const double n = ParseNumber(rec.RecRmsN), e = ParseNumber(rec.RecRmsE);
    rec.RecRmsH.assign(Fixed(std::sqrt(e * e + n * n), 4));
  }
}

void RecordFields::ParseQualityRecord(std::string_view line) {
  const FieldReader& field = ctx_.fields;
  rec.RecPdop.assign(field(line, "PD"));
  rec.RecSatCount.assign(field(line, "SV"));
  rec.RecReadings.assign(field(line, "NE"));
  const std::string_view week = field(line, "WE");
  if (week.empty()) return;
  // GPS time: weeks and seconds since 6 January 1980, no leap seconds.
  const DateTime gmt =
      EncodeDate(1980, 1, 6) + ParseNumber(week) * 7 + ParseNumber(field(line, "ES")) / 86400.0;
  // The zone's offset is looked up at the UTC instant itself.
  const DateTime local = UtcToLocal(gmt, ctx_.zone.At(gmt));
  rec.RecTime = FormatLongTime(local);
  rec.RecDate = FormatDayMonthYear(local);
  job_.WriteDateLine(rec.RecDate);
}

}  // namespace pelmorant
