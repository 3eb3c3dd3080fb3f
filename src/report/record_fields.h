// The current record fields: what the epoch, quality and store records say
// of the point being reported, gathered until its row is written.
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

class JobSections;
struct RunContext;

// Texts as the records give them; empty when not given.
struct CurrentRecord {
  std::string RecTime;
  std::string RecLat;      // packed degrees as the field reader returns them
  std::string RecLon;
  std::string RecHeight;   // HT, else EL
  std::string RecRmsH;
  std::string RecRmsN;
  std::string RecRmsE;
  std::string RecRmsV;
  std::string RecCL;
  std::string RecMode;     // solution name
  std::string RecDH;
  std::string RecDV;
  std::string RecPdop;
  std::string RecSatCount;
  std::string RecReadings;
  std::string RecDate;     // dd-mm-yyyy

  // Empties every field; the texts keep their storage.
  void Clear();
};

class RecordFields {
 public:
  RecordFields(RunContext& ctx, JobSections& job) : ctx_(ctx), job_(job) {}

  CurrentRecord rec;
  // Horizontal and vertical errors used when a point record gives none (BL).
  std::string DefaultRmsH, DefaultRmsV;

  // The record-field parser: TM, LA, LN, HT (EL when HT is empty), RH, RN,
  // RE, RV, CL, GM, then DH and DV. The solution mode keeps the first one
  // until a fixed solution replaces it.
  void ParseRecordFields(std::string_view line);
  // The quality-record parser: PD, SV, NE and, with a GPS week, the time and
  // date of the record (GPS time shown in the zone's local time) and the
  // date line.
  void ParseQualityRecord(std::string_view line);
  // RecRmsH from RN and RE when it is missing.
  void CompleteHorizontalError();

 private:
  RunContext& ctx_;
  JobSections& job_;
};

}  // namespace pelmorant
