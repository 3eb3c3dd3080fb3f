// The statistics comment lines that field programs write after a stored
// GNSS point ("--HRMS Avg: 0.0058 SD: ...", "--HRMS:0.006, VRMS:0.011,
// STATUS:FIXED, SATS:26, ...", "--Valid Readings: 10 of 10"): each line is
// brought to a list of comma-separated "KEY:value" fields, and the keys and
// phrases the measurements table reads are picked out, all in one pass over
// the line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmorant {

// The keys of a statistics line, in the order of StatisticsKey.
enum class StatisticsKey : std::size_t {
  kErms, kNrms, kHrms, kHsdv, kHsig, kCep, kVrms, kVsdv, kVsig, kSep, kStatus, kSats, kPdop, kTm,
  kCount,
};

class StatisticsFields {
 public:
  // Reads a statistics line: brings it to "KEY:value" form (a normalized
  // line stays as it is) and finds in it
  // - the value of every key in the first field that begins with it (the
  //   text after the key up to the next comma); the fields are the texts
  //   between commas, the first one included;
  // - the text after the first "Number of Satellites Avg:" and the first
  //   "Readings:", and whether "Fixed Readings" and " odczyt" occur.
  // The views stay valid until the next Read.
  void Read(std::string_view line);

  // The line in "KEY:value" form: "--HRMS Avg:" and its kin become "HRMS:",
  // every "--" a comma, blanks after a comma go and a run of commas is one.
  std::string_view Normalized() const { return {buffer_.data(), size_}; }

  bool Has(StatisticsKey key) const { return found_ & Bit(key); }
  // The value of a key, empty when the line has none.
  std::string_view Value(StatisticsKey key) const {
    return Has(key) ? values_[Index(key)] : std::string_view();
  }

  // The text after the first "Number of Satellites Avg:", "Readings:";
  // `Has...` tells an empty rest from no phrase.
  bool HasSatellitesAverage() const { return satellitesAverage_.data() != nullptr; }
  std::string_view AfterSatellitesAverage() const { return satellitesAverage_; }
  bool HasReadings() const { return readings_.data() != nullptr; }
  std::string_view AfterReadings() const { return readings_; }
  // "Fixed Readings" and the Polish " odczyt" somewhere in the line.
  bool HasFixedReadings() const { return fixedReadings_; }
  bool HasPolishReadings() const { return polishReadings_; }
  // Nothing of the above in the line.
  bool Empty() const {
    return found_ == 0 && !HasSatellitesAverage() && !HasReadings() && !fixedReadings_ &&
           !polishReadings_;
  }

 private:
  static std::size_t Index(StatisticsKey key) { return static_cast<std::size_t>(key); }
  static unsigned Bit(StatisticsKey key) { return 1u << Index(key); }
  void Normalize(std::string_view line);
  void ReadField(std::string_view field);
  void CheckPhrase(std::size_t at);
  void Take(StatisticsKey key, std::string_view field, std::size_t keyLength);

  std::vector<char> buffer_;  // the normalized line
  std::size_t size_ = 0;
  // In the normalized line: where its fields begin, and where a phrase may
  // begin or hold its 'z'; the first fieldCount_ and candidateCount_ are
  // those of the line read.
  std::vector<std::size_t> fieldStarts_, candidates_;
  std::size_t fieldCount_ = 0, candidateCount_ = 0;
  std::array<std::string_view, static_cast<std::size_t>(StatisticsKey::kCount)> values_{};
  unsigned found_ = 0;  // a bit per key
  std::string_view satellitesAverage_, readings_;
  bool fixedReadings_ = false, polishReadings_ = false;
};

struct CurrentRecord;

// What a statistics line, read into `fields`, gives the point's record: the
// first errors, PDOP, time and mode of the point's lines, and the
// satellites and readings of the last line that names them.
void ApplyStatisticsLine(const StatisticsFields& fields, CurrentRecord& rec);

// The commonest statistics remarks of field programs ("--HRMS Avg: ...",
// "--Valid Readings: 10 of 10", "--Nor Min: ..."), applied to the record
// straight from the line, as reading it and ApplyStatisticsLine would;
// false, with nothing done, for any other line.
bool ApplyCommonRemark(std::string_view line, CurrentRecord& rec);

// A record wrapped in a comment ("--GT,PN1,SW2410,...") whose "KEY:value"
// form is a comma and the record as it stands: its fields are read from the
// line itself.
bool IsPlainWrappedRecord(std::string_view line);

// The line in "KEY:value" form (StatisticsFields::Normalized); `out` is
// overwritten.
void NormalizeStatisticsLine(std::string_view line, std::string& out);

}  // namespace pelmorant
