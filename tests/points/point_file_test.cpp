// ReadPointFile: the format by extension, the INI test for other extensions,
// decoding, and files that cannot be read. Reads the small files of
// tests/data/points.
#include "points/point_file.h"

#include <gtest/gtest.h>

#include <string>

#include "points_test_util.h"

namespace pelmorant {
namespace {

using test::Collected;
using test::Pt;

// N marks a missing coordinate in the expected points.
constexpr double N = kNoValue;

// Fixture files are found under the folder given by the PELMORANT_TEST_DATA macro.
std::string Data(const std::string& name) { return std::string(PELMORANT_TEST_DATA) + "/points/" + name; }

// The extension is upper-cased and taken only from the last path component, with either "/" or "\"
// ending a folder. A name ending in a dot has an empty extension.
TEST(PointsPointFile, ExtensionIsTheTextAfterTheLastDotOfTheName) {
  EXPECT_EQ(PointFileExtension("/a/b/katalog.txt"), "TXT");
  EXPECT_EQ(PointFileExtension("pomiar.v2.Rw5"), "RW5");
  EXPECT_EQ(PointFileExtension("/dane.2024/punkty"), "") << "a dot in a folder name is no extension";
  EXPECT_EQ(PointFileExtension("C:\\dane.x\\punkty"), "");
  EXPECT_EQ(PointFileExtension("punkty."), "");

  struct Row {
    const char* ext;
    std::optional<PointFormat> format;
  };
  // PKT reads as CGO and RW5 as RAW. TNG, CSV and an empty extension map to no format, so the
  // content test decides for them.
  const Row rows[] = {{"P89", PointFormat::kP89}, {"CGO", PointFormat::kCgo}, {"PKT", PointFormat::kCgo},
                      {"PNG", PointFormat::kPng}, {"CRD", PointFormat::kCrd}, {"DAT", PointFormat::kDat},
                      {"TXT", PointFormat::kTxt}, {"RAW", PointFormat::kRaw}, {"RW5", PointFormat::kRaw},
                      {"GSI", PointFormat::kGsi}, {"TNG", std::nullopt},       {"CSV", std::nullopt},
                      {"", std::nullopt}};
  for (const Row& r : rows) EXPECT_EQ(PointFormatFromExtension(r.ext), r.format) << r.ext;
}

TEST(PointsPointFile, ColumnsFile) {
  Collected got;
  const PointReadReport report = ReadPointFile(Data("columns.txt"), got.Sink());
  EXPECT_TRUE(report.Complete());
  EXPECT_TRUE(report.formatFromExtension);
  EXPECT_EQ(report.format, PointFormat::kTxt);
  const Pt expected[] = {{"P1", "", 5500123.45, 7500456.78, 102.3},
                         {"P2", "", 5500200.00, 7500300.00, N},
                         {"12", "", 5500123, 7500456, 100},
                         {"P7", "stake", 5500123.45, 7500456.78, 102.3}};
  ASSERT_EQ(got.points.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    test::ExpectPoint(expected[i], got.points[i], "columns.txt point " + std::to_string(i + 1));
  EXPECT_EQ(report.skippedCount, 1u);
  EXPECT_EQ(report.firstSkipped, 1u) << "the header line";
}

TEST(PointsPointFile, SurveyRecordsFile) {
  Collected got;
  const PointReadReport report = ReadPointFile(Data("survey.rw5"), got.Sink());
  EXPECT_EQ(report.format, PointFormat::kRaw);
  const Pt expected[] = {{"1001", "", 5500100.0, 7500200.0, 101.5},
                         {"1002", "SLUP", 5500150.25, 7500250.75, 102.125},
                         {"2002", "OS", 5500350.5, 7500450.5, 99.25}};
  ASSERT_EQ(got.points.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    test::ExpectPoint(expected[i], got.points[i], "survey.rw5 point " + std::to_string(i + 1));
  // Five lines are skipped. The note reports one point record that is written as comment lines
  // instead of being read.
  EXPECT_EQ(report.skippedCount, 5u);
  EXPECT_NE(report.note.find("1 point record is written as comment lines"), std::string::npos)
      << report.note;
}

TEST(PointsPointFile, WordIndexFile) {
  Collected got;
  const PointReadReport report = ReadPointFile(Data("levelling.gsi"), got.Sink());
  EXPECT_EQ(report.format, PointFormat::kGsi);
  // P103 is still delivered with only its number, all three coordinates missing.
  const Pt expected[] = {{"P101", "", 750045.678, 500123.456, 102.3},
                         {"P102", "", 750045.6789, 500123.4567, 102.3001},
                         {"P103", "", N, N, N}};
  ASSERT_EQ(got.points.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    test::ExpectPoint(expected[i], got.points[i], "levelling.gsi point " + std::to_string(i + 1));
}

// ".kat" maps to no format, so the content decides. A non-empty WersjaFormatu in [OPCJE] selects
// TNG.
TEST(PointsPointFile, OtherExtensionWithFormatVersionIsReadAsTng) {
  Collected got;
  const PointReadReport report = ReadPointFile(Data("osnowa.kat"), got.Sink());
  EXPECT_FALSE(report.formatFromExtension);
  EXPECT_EQ(report.format, PointFormat::kTng);
  ASSERT_EQ(got.points.size(), 2u);
  test::ExpectPoint({"K1", "", 5500100.12, 7500200.34, 99.87}, got.points[0], "K1");
  test::ExpectPoint({"K2", "mur", 5500300.00, 7500400.00, N}, got.points[1], "K2");
}

TEST(PointsPointFile, OtherExtensionWithoutFormatVersionIsReadAsColumns) {
  test::FixtureFolder folder;
  Collected got;
  // Without the version key the file is read as columns. "[OPCJE]" and "Inne=1" each become a
  // one-field point, which makes P1 the third point.
  const PointReadReport report =
      ReadPointFile(folder.Write("punkty", "[OPCJE]\nInne=1\nP1 5500100.12 7500200.34\n"), got.Sink());
  EXPECT_FALSE(report.formatFromExtension);
  EXPECT_EQ(report.format, PointFormat::kTxt);
  ASSERT_EQ(got.points.size(), 3u) << "the INI lines read as one-field points";
  test::ExpectPoint({"P1", "", 5500100.12, 7500200.34, N}, got.points[2], "P1");
}

TEST(PointsPointFile, Windows1250TextIsDecoded) {
  Collected got;
  ReadPointFile(Data("cp1250.txt"), got.Sink());
  ASSERT_EQ(got.points.size(), 1u);
  // The Windows-1250 bytes of the file come out as UTF-8, giving "ł" in the number.
  EXPECT_EQ(got.points[0].nr, "Płot-1");
}

TEST(PointsPointFile, FileNamesWithPolishLettersAreOpened) {
  test::FixtureFolder folder;
  Collected got;
  // A path with Polish letters must open, and the upper-case "TXT" still selects columns.
  const PointReadReport report =
      ReadPointFile(folder.Write("osnowa-łąka.TXT", "P1 5500100.12 7500200.34\n"), got.Sink());
  EXPECT_TRUE(report.Complete()) << report.stopDetail;
  ASSERT_EQ(got.points.size(), 1u);
}

TEST(PointsPointFile, UnreadableFilesSayWhy) {
  test::FixtureFolder folder;
  // PathOf("") names the folder itself. Opening a folder also reports kCannotOpen with a reason,
  // and no point is delivered.
  for (const std::string& file : {folder.PathOf("brak.txt"), folder.PathOf("brak.p89"), folder.PathOf("")}) {  // the last is the folder
    Collected got;
    const PointReadReport report = ReadPointFile(file, got.Sink());
    EXPECT_EQ(report.stop, PointReadStop::kCannotOpen) << file;
    EXPECT_FALSE(report.stopDetail.empty()) << file;
    EXPECT_TRUE(got.points.empty());
  }
}

// ReadPointFileAs forces the given format. By extension, ".bin" has no format and the content has
// no version key, so ReadPointFile reads it as columns. The line contains a blank, so commas do
// not separate and "SP,PN5,N" is one field.
TEST(PointsPointFile, FormatCanBeGivenWhateverTheExtension) {
  test::FixtureFolder folder;
  const std::string file = folder.Write("wynik.bin", "SP,PN5,N 1.0,E 2.0,EL3.0\n");
  Collected asRaw, asFound;
  EXPECT_EQ(ReadPointFileAs(file, PointFormat::kRaw, asRaw.Sink()).format, PointFormat::kRaw);
  ReadPointFile(file, asFound.Sink());
  ASSERT_EQ(asRaw.points.size(), 1u);
  test::ExpectPoint({"5", "", 1, 2, 3}, asRaw.points[0], "as RAW");
  ASSERT_EQ(asFound.points.size(), 1u);
  EXPECT_EQ(asFound.points[0].nr, "SP,PN5,N") << "as columns the record is one field before the blank";
}

}  // namespace
}  // namespace pelmorant
