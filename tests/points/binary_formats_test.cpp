// The fixed-length record formats, each with a small file built here: the
// values read, the bytes that are not read, length bytes that overstate their
// field, and every truncation of the file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "points/crd_file.h"
#include "points/point_file.h"
#include "points_test_util.h"

namespace pelmorant {
namespace {

using test::Collected;
using test::Pt;
using test::Record;

constexpr double N = kNoValue;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A sample file of one format and the points it holds.
struct Sample {
  const char* name;
  PointFormat format;
  std::size_t headerSize;
  std::size_t recordSize;
  std::string bytes;
  std::vector<Pt> expected;  // in file order
  // Whole records (after the header) that give a point, in the same order;
  // records not listed give none.
  std::vector<std::size_t> recordOfPoint;
};

Sample P89Sample() {
  Sample s{"P89", PointFormat::kP89, 0, 35, "", {}, {}};
  s.bytes += Record(35).Counted(0, "P1").Double(11, 5500123.45).Double(19, 7500456.78).Double(27, 102.3).Bytes();
  // The length byte says 200: only the 9 characters of the field count.
  s.bytes += Record(35).Counted(0, "ABCDEFGHI", 200).Double(11, 1.5).Double(19, kNaN).Double(27, -2.25).Bytes();
  // Windows-1250 "Ł" (0xA3) is decoded.
  s.bytes += Record(35).Counted(0, "\xA3" "AKA").Double(11, N).Double(19, N).Double(27, N).Bytes();
  s.expected = {{"P1", "", 5500123.45, 7500456.78, 102.3},
                {"ABCDEFGHI", "", 1.5, N, -2.25},
                {"ŁAKA", "", N, N, N}};
  s.recordOfPoint = {1, 2, 3};
  return s;
}

Sample CgoSample() {
  Sample s{"CGO", PointFormat::kCgo, 0, 41, "", {}, {}};
  s.bytes += Record(41).Counted(0, "10").Double(11, 5500100.0).Double(19, 7500200.0).Double(27, 99.0).Counted(35, "mur").Bytes();
  s.bytes += Record(41).Counted(0, "11", 2).Double(11, 1).Double(19, 2).Double(27, 3).Counted(35, "abcd", 255).Bytes();
  // No number, no code, no coordinates: not delivered.
  s.bytes += Record(41).Counted(0, "").Double(11, N).Double(19, N).Double(27, N).Counted(35, "").Bytes();
  s.expected = {{"10", "mur", 5500100, 7500200, 99}, {"11", "abcd", 1, 2, 3}};
  s.recordOfPoint = {1, 2};
  return s;
}

Sample PngSample() {
  Sample s{"PNG", PointFormat::kPng, 0, 40, "", {}, {}};
  s.bytes += Record(40).Counted(0, "KP").Counted(4, "1001").Double(15, 5500000.5).Double(23, 7500000.25).Double(31, 120.125).Bytes();
  s.bytes += Record(40).Counted(0, "XYZ", 9).Counted(4, "123456789", 10).Double(15, -1).Double(23, -2).Double(31, -3).Bytes();
  s.expected = {{"1001", "KP", 5500000.5, 7500000.25, 120.125}, {"123456789", "XY", -1, -2, -3}};
  s.recordOfPoint = {1, 2};
  return s;
}

Sample CrdSample() {
  Sample s{"CRD", PointFormat::kCrd, 104, 66, std::string(104, '\x55'), {}, {}};
  s.bytes += Record(66).Double(0, 5500100.5).Double(8, 7500200.5).Double(16, 101.5).ZeroEnded(24, 31, "słup").ZeroEnded(56, 9, "P1").Bytes();
  // Code and number fill their fields without a zero byte: bytes 55 and 65
  // are not part of them.
  s.bytes += Record(66).Double(0, 1).Double(8, 2).Double(16, kNaN)
                 .ZeroEnded(24, 31, std::string(31, 'c')).ZeroEnded(56, 9, "123456789").Bytes();
  s.expected = {{"P1", "słup", 5500100.5, 7500200.5, 101.5}, {"123456789", std::string(31, 'c'), 1, 2, N}};
  s.recordOfPoint = {1, 2};
  return s;
}

Sample DatSample() {
  Sample s{"DAT", PointFormat::kDat, 109, 109, Record(109).Counted(0, "HEADER").Double(20, 9).Double(28, 9).Bytes(), {}, {}};
  s.bytes += Record(109).Counted(0, "D1").Double(20, 5500100.5).Double(28, 7500200.5).Byte(62, 0).Bytes();
  // Deleted record.
  s.bytes += Record(109).Counted(0, "D2").Double(20, 1).Double(28, 2).Byte(62, 1).Bytes();
  // The counted number also ends at a zero byte; its length byte is not trusted.
  s.bytes += Record(109).Counted(0, std::string("AB\0CD", 5)).Double(20, 3).Double(28, 4).Byte(62, 2).Bytes();
  s.bytes += Record(109).Counted(0, std::string(18, 'n'), 250).Double(20, 5).Double(28, 6).Byte(62, 0).Bytes();
  s.expected = {{"D1", "", 5500100.5, 7500200.5, N}, {"AB", "", 3, 4, N}, {std::string(18, 'n'), "", 5, 6, N}};
  s.recordOfPoint = {1, 3, 4};
  return s;
}

std::vector<Sample> Samples() { return {P89Sample(), CgoSample(), PngSample(), CrdSample(), DatSample()}; }

TEST(PointsBinaryFormats, WholeFilesGiveTheirPoints) {
  for (const Sample& s : Samples()) {
    Collected got;
    const PointReadReport report = ReadPointData(s.bytes, s.format, got.Sink());
    EXPECT_TRUE(report.Complete()) << s.name << ": " << report.stopDetail;
    EXPECT_EQ(report.format, s.format);
    ASSERT_EQ(got.points.size(), s.expected.size()) << s.name;
    EXPECT_EQ(report.pointCount, s.expected.size());
    for (std::size_t i = 0; i < s.expected.size(); ++i)
      test::ExpectPoint(s.expected[i], got.points[i], std::string(s.name) + " point " + std::to_string(i + 1));
  }
}

// Every length of every sample: the points of the whole records before the
// cut and nothing else, and the place of the cut in the report.
TEST(PointsBinaryFormats, EveryTruncationKeepsTheWholeRecordsAndSaysWhere) {
  for (const Sample& s : Samples()) {
    for (std::size_t length = 0; length < s.bytes.size(); ++length) {
      const std::string where = std::string(s.name) + " cut to " + std::to_string(length) + " bytes";
      // A copy of exactly `length` bytes, so that a read past its end is a
      // read past an allocation (seen by the sanitizers).
      const std::string cut = s.bytes.substr(0, length);
      Collected got;
      const PointReadReport report = ReadPointData(cut, s.format, got.Sink());

      std::size_t wholeRecords = 0;
      if (length >= s.headerSize) wholeRecords = (length - s.headerSize) / s.recordSize;
      std::size_t expectedPoints = 0;
      while (expectedPoints < s.recordOfPoint.size() && s.recordOfPoint[expectedPoints] <= wholeRecords)
        ++expectedPoints;
      ASSERT_EQ(got.points.size(), expectedPoints) << where;
      for (std::size_t i = 0; i < expectedPoints; ++i)
        test::ExpectPoint(s.expected[i], got.points[i], where);

      if (length == 0 && s.headerSize == 0) {
        EXPECT_TRUE(report.Complete()) << where << ": an empty file is no damage";
      } else if (length < s.headerSize) {
        EXPECT_EQ(report.stop, PointReadStop::kCutHeader) << where;
        EXPECT_EQ(report.stopOffset, 0u) << where;
        EXPECT_NE(report.stopDetail.find("header"), std::string::npos) << where << ": " << report.stopDetail;
      } else if ((length - s.headerSize) % s.recordSize == 0) {
        EXPECT_TRUE(report.Complete()) << where;
      } else {
        EXPECT_EQ(report.stop, PointReadStop::kCutRecord) << where;
        EXPECT_EQ(report.stopRecord, wholeRecords + 1) << where;
        EXPECT_EQ(report.stopOffset, s.headerSize + wholeRecords * s.recordSize) << where;
        EXPECT_NE(report.stopDetail.find(std::to_string(s.recordSize) + "-byte"), std::string::npos)
            << where << ": " << report.stopDetail;
      }
    }
  }
}

TEST(PointsBinaryFormats, PktIsReadExactlyLikeCgo) {
  const Sample s = CgoSample();
  test::FixtureFolder folder;
  Collected cgo, pkt, upper;
  ReadPointFile(folder.Write("a.cgo", s.bytes), cgo.Sink());
  const PointReadReport report = ReadPointFile(folder.Write("a.pkt", s.bytes), pkt.Sink());
  ReadPointFile(folder.Write("B.PKT", s.bytes), upper.Sink());
  EXPECT_EQ(report.format, PointFormat::kCgo);
  ASSERT_EQ(pkt.points.size(), cgo.points.size());
  ASSERT_EQ(upper.points.size(), cgo.points.size());
  for (std::size_t i = 0; i < cgo.points.size(); ++i) {
    test::ExpectPoint(cgo.points[i], pkt.points[i], "pkt point " + std::to_string(i + 1));
    test::ExpectPoint(cgo.points[i], upper.points[i], "PKT point " + std::to_string(i + 1));
  }
}

TEST(PointsBinaryFormats, DatSkipsDeletedRecordsAndCountsThem) {
  Collected got;
  const PointReadReport report = ReadPointData(DatSample().bytes, PointFormat::kDat, got.Sink());
  ASSERT_EQ(got.points.size(), 3u);
  for (const Pt& p : got.points) EXPECT_NE(p.nr, "D2");
  EXPECT_EQ(report.skippedCount, 1u);
  EXPECT_EQ(report.firstSkipped, 2u) << "the deleted record is the second after the header";
}

TEST(PointsCrdFile, RecordsCarryBothNameRules) {
  const Sample s = CrdSample();
  std::vector<CrdRecord> records;
  const PointReadReport report =
      ReadCrdRecords(s.bytes, [&](const CrdRecord& r, std::size_t) { records.push_back(r); });
  EXPECT_TRUE(report.Complete());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].nr, "P1");
  EXPECT_EQ(records[0].name10, "P1");
  EXPECT_EQ(records[1].nr, "123456789");
  EXPECT_EQ(records[1].name10, "123456789~") << "the side-file name also takes byte 65";
  EXPECT_EQ(records[1].h, kNoValue) << "a NaN height is no height";
}

TEST(PointsCrdFile, AFileOfWrongLengthStopsAtItsIncompleteRecord) {
  const Sample s = CrdSample();
  test::FixtureFolder folder;
  const std::string file = folder.Write("job.crd", s.bytes.substr(0, 104 + 66 + 30));
  std::size_t records = 0;
  const PointReadReport report = ReadCrdFile(file, [&](const CrdRecord&, std::size_t) { ++records; });
  EXPECT_EQ(records, 1u);
  EXPECT_EQ(report.stop, PointReadStop::kCutRecord);
  EXPECT_EQ(report.stopRecord, 2u);
  EXPECT_EQ(report.stopOffset, 170u);

  const PointReadReport missing = ReadCrdFile(folder.PathOf("none.crd"), [](const CrdRecord&, std::size_t) {});
  EXPECT_EQ(missing.stop, PointReadStop::kCannotOpen);
  EXPECT_FALSE(missing.stopDetail.empty());
}

}  // namespace
}  // namespace pelmorant
