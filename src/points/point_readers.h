// The readers of the single point-file formats, one source file each
// (format_*.cpp), and what they share: the point candidate of one record or
// line and the rule that decides whether it is delivered. ReadPointData
// (point_file.h) picks the reader; tests call the line rules directly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "points/point_file.h"

namespace pelmorant {

// The point one record or line gives, before the delivery rule.
struct PointCandidate {
  std::string nr;
  std::string code;
  double x = kNoValue;  // northing, metres
  double y = kNoValue;  // easting, metres
  double h = kNoValue;  // height, metres
};

// The delivery rule of every format: a candidate with a coordinate is
// delivered; one without is delivered only when it has a number or a code
// and its number is not a column header ("numer", "nr" in any letter case).
bool IsDeliverable(const PointCandidate& point);

// Hands candidates to the sink and keeps the counts of the report. `unit` is
// the 1-based line or record number the candidate comes from.
class PointDelivery {
 public:
  PointDelivery(const PointSink& sink, PointReadReport& report) : sink_(sink), report_(report) {}
  void Offer(PointCandidate& point, std::size_t unit);
  // A line or record that gives no candidate at all.
  void Skip(std::size_t unit);
  PointReadReport& Report() { return report_; }

 private:
  const PointSink& sink_;
  PointReadReport& report_;
};

// Reads the whole file into `bytes`. False when it cannot be read; the report
// then holds stop kCannotOpen and the system's reason.
bool ReadWholeFile(const std::string& fileName, std::string& bytes, PointReadReport& report);

// Binary formats; `bytes` is the whole file.
void ReadP89Records(std::string_view bytes, PointDelivery& out);
void ReadCgoRecords(std::string_view bytes, PointDelivery& out);
void ReadPngRecords(std::string_view bytes, PointDelivery& out);
void ReadCrdPoints(std::string_view bytes, PointDelivery& out);
void ReadDatRecords(std::string_view bytes, PointDelivery& out);

// Text formats; `text` is the decoded file.
void ReadTxtLines(std::string_view text, PointDelivery& out);
void ReadTngLines(std::string_view text, PointDelivery& out);
void ReadSurveyRecords(std::string_view text, PointDelivery& out);
void ReadGsiLines(std::string_view text, PointDelivery& out);

// The rules of one line.

// Free-form columns (TXT and TNG): fields split by tab, space, ";" or ","
// and assigned to number, code, X, Y, H by their count and by which of them
// are numbers with or without decimals.
PointCandidate ParseFreeFormLine(std::string_view line);

// The TNG variant joins a "B,," coordinate line with the "C,NRI=" line that
// follows it into one free-form line.
class TngLineJoiner {
 public:
  // The free-form line a TNG line completes, if any.
  std::optional<std::string> Feed(std::string_view line);

 private:
  std::string pending_;  // the last "B,," line without its "B,"
  bool hasPending_ = false;
};

// Survey records: "DE", "SP" and "GS" lines with the fields PN, "N ", "E ",
// EL and "--". std::nullopt for every other line. An absent coordinate field
// reads as 0, as the field programs' readers do.
std::optional<PointCandidate> ParseSurveyRecord(std::string_view line);

// Word-index line: words 11 (number), 81 (Y), 82 (X), 83 (H). std::nullopt
// for a line shorter than 3 characters.
std::optional<PointCandidate> ParseGsiLine(std::string_view line);

// Calls `onLine`(line, 1-based number) for every line of `text`; lines end
// at LF, CR LF or CR, and a final line break does not make an empty line.
template <class OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
  std::size_t number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    onLine(text.substr(pos, end - pos), ++number);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    pos = end + 1;
  }
}

}  // namespace pelmorant
