// The statistics comment lines that field programs write after a stored
// GNSS point ("--HRMS Avg: 0.0058 SD: ...", "--HRMS:0.006, VRMS:0.011,
// STATUS:FIXED, SATS:26, ...", "--Valid Readings: 10 of 10"): each line is
// brought to a list of comma-separated "KEY:value" fields once, and the keys
// the measurements table reads are picked out in the same pass.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmorant {

// The keys of a statistics line, in the order of StatisticsKey.
enum class StatisticsKey : std::size_t {
  kErms, kNrms, kHrms, kHsdv, kHsig, kCep, kVrms, kVsdv, kVsig, kSep, kStatus, kSats, kPdop, kTm,
  kCount,
};

// The value of every key in the first field that begins with it (the text
// after the key up to the next comma), or none.
class StatisticsFields {
 public:
  // Reads a normalized statistics line (NormalizeStatisticsLine): its fields
  // are the texts between commas, the first one included.
  void Read(std::string_view normalized);

  bool Has(StatisticsKey key) const { return found_[Index(key)]; }
  std::string_view Value(StatisticsKey key) const { return values_[Index(key)]; }

 private:
  static std::size_t Index(StatisticsKey key) { return static_cast<std::size_t>(key); }
  void Take(StatisticsKey key, std::string_view field, std::size_t keyLength);

  std::array<std::string_view, static_cast<std::size_t>(StatisticsKey::kCount)> values_{};
  std::array<bool, static_cast<std::size_t>(StatisticsKey::kCount)> found_{};
};

// The line in "KEY:value" form: "--HRMS Avg:" and its kin become "HRMS:",
// every "--" a comma, blanks after a comma go and a run of commas is one.
// `out` is overwritten (its storage is reused).
void NormalizeStatisticsLine(std::string_view line, std::string& out);

}  // namespace pelmorant
