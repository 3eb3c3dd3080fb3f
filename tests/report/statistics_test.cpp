// The statistics comment lines: the normalization done in one pass against
// the replacements it stands for, and the fields picked out of a line
// against the tagged-field lookup.
#include "report/statistics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "report/normalization.h"
#include "report/record_fields.h"

namespace pelmorant {
namespace {

// The normalization as the replacements it was written as, each one repeated
// until none is left.
std::string ReplacedTheOldWay(std::string line) {
  // Each average key is rewritten before the dashes are, so "--HRMS Avg: 0.0058" becomes "HRMS:
  // 0.0058" with no comma in front; turning "--" into "," first would leave ",HRMS Avg:", which no
  // entry matches.
  static const std::pair<const char*, const char*> kAverages[] = {
      {"--HRMS Avg:", "HRMS:"}, {"--VRMS Avg:", "VRMS:"}, {"--ERMS Avg:", "ERMS:"},
      {"--NRMS Avg:", "NRMS:"}, {"--HSDV Avg:", "HSDV:"}, {"--VSDV Avg:", "VSDV:"},
      {"--HSIG Avg:", "HSIG:"}, {"--VSIG Avg:", "VSIG:"}, {"--PDOP Avg:", "PDOP:"},
  };
  for (const auto& [from, to] : kAverages) ReplaceAll(line, from, to);
  // The order of these three steps matters: with "--CEP:0.020,  ,, SEP:0.030", dashes give a
  // leading comma, ", " shrinks the spaced run to ",,,", and ",," then folds it to one, giving
  // ",CEP:0.020,SEP:0.030".
  ReplaceAll(line, "--", ",");
  ReplaceAll(line, ", ", ",");
  ReplaceAll(line, ",,", ",");
  return line;
}

// Wraps the out-parameter form so that a table case can compare its result directly.
std::string Normalized(std::string_view line) {
  std::string out;
  NormalizeStatisticsLine(line, out);
  return out;
}

// Each case is checked against both the one-pass normalizer and the reference replacements, so the
// table pins both down; "---HRMS Avg:" keeps one dash because the key is matched on the last two.
TEST(NormalizeStatisticsLine, LinesOfTheFieldPrograms) {
  const std::pair<const char*, const char*> cases[] = {
      {"--HRMS Avg: 0.0058 SD: 0.0021", "HRMS: 0.0058 SD: 0.0021"},
      {"--HRMS:0.006, VRMS:0.011, STATUS:FIXED, SATS:26, PDOP:1.851",
       ",HRMS:0.006,VRMS:0.011,STATUS:FIXED,SATS:26,PDOP:1.851"},
      {"--Valid Readings: 10 of 10", ",Valid Readings: 10 of 10"},
      {"--PDOP Avg: 1.4219 Min: 1.4215", "PDOP: 1.4219 Min: 1.4215"},
      {"--CEP:0.020,  ,, SEP:0.030", ",CEP:0.020,SEP:0.030"},
      {"---HRMS Avg:", "-HRMS:"},                  // the key's dashes are the last two
      {"--HRMS Avg --x", ",HRMS Avg ,x"},          // no colon: no average key
      {"G1,BPB1,PN1,DX1", "G1,BPB1,PN1,DX1"},
      {"", ""},
  };
  for (const auto& [line, normalized] : cases) {
    EXPECT_EQ(Normalized(line), normalized) << line;
    EXPECT_EQ(ReplacedTheOldWay(line), normalized) << line;
  }
}

// Lines made of the pieces the rules look for, in any order.
class RandomStatisticsLines {
 public:
  // A fixed seed makes the sequence repeatable, so the failing line's index in an assertion
  // message can be regenerated.
  explicit RandomStatisticsLines(unsigned seed) : rng_(seed) {}

  std::string Next() {
    // The pieces include fragments of keys ("HRMS", " Avg:", "Avg", ":") so that a key can form
    // across a piece boundary or stop one character short; "ż" adds a multi-byte UTF-8 character.
    static const char* const kPieces[] = {
        "--",        "-",         ",",         " ",         "  ",        "HRMS Avg:", "VRMS Avg:",
        "ERMS Avg:", "NRMS Avg:", "HSDV Avg:", "VSDV Avg:", "HSIG Avg:", "VSIG Avg:", "PDOP Avg:",
        "HRMS",      "VRMS",      "PDOP",      "Avg:",      " Avg:",     "Avg",       ":",
        "HRMS:",     "SATS:21",   "STATUS:",   "FIXED",     "CEP:",      "SEP:0.03",  "TM",
        "TM08:15:32", "HSIG:",    "NRMS:",     "x",         "0.012",     "ż",
    };
    // Zero pieces is possible, so the empty line is among those tried.
    std::uniform_int_distribution<int> count(0, 24);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string line;
    for (int n = count(rng_); n > 0; --n) line += kPieces[piece(rng_)];
    return line;
  }

 private:
  std::mt19937 rng_;
};

TEST(NormalizeStatisticsLine, EqualsTheReplacementsOnRandomLines) {
  RandomStatisticsLines lines(20261213);
  // The buffer starts full, so a normalizer that appended instead of overwriting would fail on the
  // first line.
  std::string out = "left over from an earlier line";  // overwritten, never appended to
  for (int i = 0; i < 50000; ++i) {
    const std::string line = lines.Next();
    NormalizeStatisticsLine(line, out);
    // ASSERT stops at the first mismatch and prints the line, rather than reporting thousands of
    // failures.
    ASSERT_EQ(out, ReplacedTheOldWay(line)) << "line " << i << ": \"" << line << "\"";
  }
}

// Each key as the statistics lines spell it.
const std::pair<StatisticsKey, const char*> kKeys[] = {
    {StatisticsKey::kErms, "ERMS:"},   {StatisticsKey::kNrms, "NRMS:"},
    {StatisticsKey::kHrms, "HRMS:"},   {StatisticsKey::kHsdv, "HSDV:"},
    {StatisticsKey::kHsig, "HSIG:"},   {StatisticsKey::kCep, "CEP:"},
    {StatisticsKey::kVrms, "VRMS:"},   {StatisticsKey::kVsdv, "VSDV:"},
    {StatisticsKey::kVsig, "VSIG:"},   {StatisticsKey::kSep, "SEP:"},
    {StatisticsKey::kStatus, "STATUS:"}, {StatisticsKey::kSats, "SATS:"},
    {StatisticsKey::kPdop, "PDOP:"},   {StatisticsKey::kTm, "TM"},
};
// Ties the table to the enum: adding a StatisticsKey without a spelling here fails to compile.
static_assert(std::size(kKeys) == static_cast<std::size_t>(StatisticsKey::kCount));

// Checks every key of `fields`, read from `line`, against the tagged-field
// lookup of "," + line: the first field that begins with the key wins.
void ExpectTaggedValues(const StatisticsFields& fields, const std::string& line) {
  // The leading comma lets the first field be found as ",KEY" like every later one; searching for
  // ",KEY" means a key inside a value, such as "XHRMS:", does not count as present.
  const std::string record = "," + line;
  for (const auto& [key, text] : kKeys) {
    const bool present = record.find(std::string(",") + text) != std::string::npos;
    EXPECT_EQ(fields.Has(key), present) << text << " in \"" << line << "\"";
    EXPECT_EQ(fields.Value(key), GetTaggedValue(record, text)) << text << " in \"" << line << "\"";
  }
}

TEST(StatisticsFields, FirstFieldBeginningWithTheKeyWins) {
  StatisticsFields fields;
  // HRMS occurs twice, and the first wins with its whole value up to the next comma, leading space
  // included; SATS gives 9, not 11; TM has no colon, so its value begins right after the two
  // letters.
  const std::string line = "HRMS: 0.0058 SD: 0.0021,VRMS:,SATS:9,SATS:11,TM08:15:32,STATUS:FIX,HRMS:9";
  fields.Read(line);
  EXPECT_EQ(fields.Value(StatisticsKey::kHrms), " 0.0058 SD: 0.0021");
  EXPECT_TRUE(fields.Has(StatisticsKey::kVrms));  // present with an empty value
  EXPECT_EQ(fields.Value(StatisticsKey::kVrms), "");
  EXPECT_EQ(fields.Value(StatisticsKey::kSats), "9");
  EXPECT_EQ(fields.Value(StatisticsKey::kTm), "08:15:32");
  EXPECT_EQ(fields.Value(StatisticsKey::kStatus), "FIX");
  EXPECT_FALSE(fields.Has(StatisticsKey::kPdop));
  ExpectTaggedValues(fields, line);
  // A second line leaves nothing of the first.
  fields.Read(",PDOP:1.4");
  // Read replaces every field, so HRMS from the earlier line reads as absent and empty.
  EXPECT_FALSE(fields.Has(StatisticsKey::kHrms));
  EXPECT_EQ(fields.Value(StatisticsKey::kHrms), "");
  EXPECT_EQ(fields.Value(StatisticsKey::kPdop), "1.4");
}

TEST(StatisticsFields, EqualTheTaggedFieldLookupOnRandomLines) {
  RandomStatisticsLines lines(777);
  // One object is reused so that each Read must clear what the previous line left.
  StatisticsFields fields;  // read again for every line
  std::string normalized;
  for (int i = 0; i < 20000; ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const std::string line = lines.Next();
    NormalizeStatisticsLine(line, normalized);
    fields.Read(normalized);
    ExpectTaggedValues(fields, normalized);
    // The raw line is checked against the normalized line's expectations, which holds only if Read
    // normalizes before picking fields.
    fields.Read(line);  // a raw line is read as its normalized form
    ExpectTaggedValues(fields, normalized);
    // ExpectTaggedValues uses EXPECT, which does not stop the loop, so the loop breaks itself
    // after the first failing line.
    if (::testing::Test::HasFailure()) break;
  }
}


// Every text of a record, to compare two records.
std::vector<std::string> Texts(const CurrentRecord& r) {
  // Gathering every text lets a single EXPECT_EQ compare two whole records and show which texts
  // differ.
  return {r.RecTime, r.RecRmsH, r.RecRmsN,   r.RecRmsE,     r.RecRmsV,     r.RecMode,
          r.RecPdop, r.RecLat,  r.RecLon,    r.RecHeight,   r.RecSatCount, r.RecReadings,
          r.RecDate, r.RecCL,   r.RecDH,     r.RecDV};
}

// The final "--HRMS Avg: 0.0099" is still accepted, yet RecRmsH keeps 0.0058 from the earlier
// line.
TEST(ApplyCommonRemark, ASurvCeBlockFillsTheRecord) {
  CurrentRecord rec;
  for (const char* line : {
           "--Valid Readings: 10 of 10", "--Fixed Readings: 10 of 10",
           "--Nor Min: 5784999.9979  Max: 5785000.0024", "--Eas Avg: 7500000.0000  SD: 0.0017",
           "--Elv Min: 100.9961  Max: 101.0037", "--HRMS Avg: 0.0058 SD: 0.0001 Min: 0.0057",
           "--VRMS Avg: 0.0112 SD: 0.0002", "--HDOP Avg: 0.5179  Min: 0.5179 Max: 0.5179",
           "--VDOP Avg: 0.6908 Min: 0.6905", "--PDOP Avg: 0.8633 Min: 0.8631 Max: 0.8636",
           "--AGE Avg: 1.1000 Min: 1.0000", "--Number of Satellites Avg: 24 Min: 24 Max: 27",
           "--TM16:20:00", "--DT03-16-2026", "--HRMS Avg: 0.0099"})
    EXPECT_TRUE(ApplyCommonRemark(line, rec)) << line;
  EXPECT_EQ(rec.RecReadings, "10");
  EXPECT_EQ(rec.RecMode, "Fix");
  EXPECT_EQ(rec.RecRmsH, "0.0058");  // the first one wins
  EXPECT_EQ(rec.RecRmsV, "0.0112");
  EXPECT_EQ(rec.RecPdop, "0.8633");
  EXPECT_EQ(rec.RecSatCount, "24");
  EXPECT_EQ(rec.RecTime, "16:20:00");

  // A line whose rest may hold a field, key or phrase of its own is left to
  // the full reading.
  for (const char* line :
       {"--HRMS:0.006, VRMS:0.011, STATUS:FIXED", "--Nor Min: -12.5  Max: 3.1",
        "--Eas Avg: 1, SATS:12", "--Elv Avg: 1 Number of Satellites Avg: 9",
        "--AGE Avg: 1 Fixed Readings: 3", "--HDOP Avg: 1 12 odczytów", "--GT,PN1,SW2410",
        "--DT03--16", "--TM,PN1", "--Remark", "Nor Min: 1", "--", ""}) {
    // The snapshot shows that a rejected line also leaves the record untouched.
    const std::vector<std::string> before = Texts(rec);
    EXPECT_FALSE(ApplyCommonRemark(line, rec)) << line;
    EXPECT_EQ(Texts(rec), before) << line;
  }
}

// Whenever ApplyCommonRemark accepts a line, its record must match the one produced by
// normalizing, reading the fields and applying them.
TEST(ApplyCommonRemark, EqualsTheFullReadingOnRandomLines) {
  std::mt19937 rng(4242);
  static const char* const kHeads[] = {
      "--Valid Readings:", "--Fixed Readings:", "--Number of Satellites Avg:", "--TM", "--Nor ",
      "--Eas ", "--Elv ", "--HDOP", "--VDOP", "--AGE ", "--HRMS Avg:", "--VRMS Avg:",
      "--PDOP Avg:", "--ERMS Avg:", "--NRMS Avg:", "--HSDV Avg:", "--VSIG Avg:", "--", "--PDOP",
      "--Valid", "---HRMS Avg:", "--T", "--DT", "--D"};
  static const char* const kPieces[] = {
      " ", "  ", "1.25", "10 of 10", "Min:", "Max:", "SD:", "x", "ż", "-", ",", "--", "HRMS:",
      "SATS:21", "TM08:15", "PDOP Avg:", "Number of Satellites Avg:", "Readings:",
      "Fixed Readings", " odczyt", "N", "R", "z", ":", "03-16-2026"};
  std::uniform_int_distribution<int> count(0, 6);
  std::uniform_int_distribution<std::size_t> head(0, std::size(kHeads) - 1);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  // About three texts in ten start out as "9", so both the empty case and the first-one-wins case
  // are exercised.
  std::bernoulli_distribution filled(0.3);
  StatisticsFields fields;
  int applied = 0;
  for (int i = 0; i < 30000; ++i) {
    std::string line = kHeads[head(rng)];
    for (int n = count(rng); n > 0; --n) line += kPieces[piece(rng)];
    // A record part-filled by the point's earlier lines.
    CurrentRecord quick;
    for (std::string* text : {&quick.RecTime, &quick.RecRmsH, &quick.RecRmsV, &quick.RecPdop,
                              &quick.RecMode, &quick.RecReadings, &quick.RecSatCount})
      if (filled(rng)) *text = "9";
    // The copy is taken before the quick path can change the record, so both readings start from
    // the same state.
    CurrentRecord full = quick;
    // A rejected line is left to the full reading and says nothing about equality here.
    if (!ApplyCommonRemark(line, quick)) continue;
    ++applied;
    // The full reading, as the look-ahead does it for a statistics line.
    fields.Read(line);
    const std::string_view normalized = fields.Normalized();
    // These asserts show that no accepted line takes one of the other look-ahead branches, so the
    // single ApplyStatisticsLine call below is the whole full reading.
    ASSERT_TRUE(normalized.empty() || (normalized[0] != 'G' && normalized[0] != 'D')) << line;
    ASSERT_FALSE(StartsWith(normalized, ",GT,") || CharAtIs(normalized, 3, ',')) << line;
    if (HasMoreCharsThan(normalized, 3) && !fields.Empty()) ApplyStatisticsLine(fields, full);
    ASSERT_EQ(Texts(quick), Texts(full)) << line;
  }
  // Requires that about a tenth of the 30000 lines are accepted, so the comparison is not passing
  // on only a few cases.
  EXPECT_GT(applied, 3000);
}


// The negative cases each break one rule: a dash inside a field, a space after a comma, an empty
// field, a space after the dashes, no leading dashes, or an average key.
TEST(IsPlainWrappedRecord, ItsKeyValueFormIsACommaAndTheRecord) {
  EXPECT_TRUE(IsPlainWrappedRecord("--GT,PN1,SW2410,ST30000000,EW2410,ET30009500"));
  for (const char* line : {"--GT,PN-1,SW2410", "--GT, PN1", "--GT,,PN1", "-- GT,PN1", "GT,PN1",
                           "--HRMS Avg:,PN1"})
    EXPECT_FALSE(IsPlainWrappedRecord(line)) << line;

  std::mt19937 rng(99);
  static const char* const kPieces[] = {"GT", ",", "PN1", "SW2410", "ET30009500", " ", "-", "--",
                                        "HRMS Avg:", "Avg:", "N", "ż", ",,", ", "};
  std::uniform_int_distribution<int> count(0, 10);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  int plain = 0;
  for (int i = 0; i < 20000; ++i) {
    // Every generated line starts with "--", because only such lines can be plain wrapped records.
    std::string line = "--";
    for (int n = count(rng); n > 0; --n) line += kPieces[piece(rng)];
    if (!IsPlainWrappedRecord(line)) continue;
    ++plain;
    // For a plain wrapped record, normalization only turns the leading "--" into ","; no other
    // replacement may apply.
    ASSERT_EQ(Normalized(line), "," + line.substr(2)) << line;
  }
  // Guards against a generator that rarely produces plain records, which would make the loop check
  // almost nothing.
  EXPECT_GT(plain, 1000);
}

}  // namespace
}  // namespace pelmorant
