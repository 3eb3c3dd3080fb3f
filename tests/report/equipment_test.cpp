// Receiver, antenna, antenna height and correction-source comments.
#include <gtest/gtest.h>

#include "core/text.h"
#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::Joined;
using testing::RunReport;

// Each case holds its test-instance name, the raw records and the expected report lines.
struct EquipmentCase {
  const char* name;
  StringList raw;
  StringList expected;
};

class EquipmentSections : public ::testing::TestWithParam<EquipmentCase> {};

TEST_P(EquipmentSections, Report) {
  const auto& c = GetParam();
  // Comparing joined text shows the whole report on a mismatch.
  EXPECT_EQ(Joined(RunReport(c.raw)), Joined(c.expected));
}

// The antenna height is RA2.000 less the VO0.064 offset: 2.000 - 0.064 = 1.936. A repeat with the
// same serial, or one with no serial, adds no block, and a new serial opens a block after a blank
// line. Identical RTK method comments write nothing again, and a stream change writes only the new
// stream. A geoid file with a trailing blank and the same file in the Polish comment give one
// line. L164.0 gives 0.064, while NGS_L10.8 gives 0.800.
const EquipmentCase kCases[] = {
    {"ReceiverOncePerSerial",
     {"RX,RA2.000", "EQ,RXR10,RS5415K00123,ATTRMR10,TS1441000042,VO0.064,HO0.062",
      "EQ,RXR10,RS5415K00123,ATTRMR10", "EQ,RXR10,ATTRMR10",
      "EQ,RXR12,RS6000K00001,ATTRMR12,VO0.0640*abc"},
     {"Odbiornik GPS", " Typ odbiornika: R10", " Numer seryjny odbiornika: 5415K00123",
      " Typ anteny: TRMR10", " Numer seryjny anteny: 1441000042", " Wysokość anteny: 1.936",
      " Przesunięcie L1: 0.064", " Przesunięcie L2: 0.062", "", "Odbiornik GPS",
      " Typ odbiornika: R12", " Numer seryjny odbiornika: 6000K00001", " Typ anteny: TRMR12",
      " Przesunięcie L1: 0.064"}},
    // The stream name stands in a comment read for nothing else, after the
    // software is known.
    {"StreamNamedInAnyComment",
     {"--SurvCE Version 6.09", "--Ref 'NAWGEO_VRS_3_1' connected", "EQ,RXR10,RS1,AT"},
     {"Odbiornik GPS", " Typ odbiornika: R10", " Numer seryjny odbiornika: 1", " Typ anteny: ",
      " Strumień poprawek: NAWGEO_VRS_3_1", " Nazwa oprogramowania wewnętrznego: SurvCE Version 6.09"}},
    {"ReceiverNamesStreamAndSoftware",
     {"--SurvCE Version 6.09", "--FieldGenius v10", "--Ref 'NAWGEO_VRS_3_1' connected",
      "EQ,RXR10,RS1,AT"},
     {"Odbiornik GPS", " Typ odbiornika: R10", " Numer seryjny odbiornika: 1", " Typ anteny: ",
      " Strumień poprawek: NAWGEO_VRS_3_1", " Nazwa oprogramowania wewnętrznego: SurvCE Version 6.09"}},
    {"PolishSoftwareName",
     {"--wersja programu: 4.9.1", "EQ,RXX,RS2"},
     {"Odbiornik GPS", " Typ odbiornika: X", " Numer seryjny odbiornika: 2", " Typ anteny: ",
      " Nazwa oprogramowania wewnętrznego: Survey Pro 4.9.1"}},
    {"RtkMethodAndStreamOncePerChange",
     {"--RTK Method: RTCM V3.2, Device: Internal GSM, Network: NAWGEO_VRS_3_1",
      "--RTK Method: RTCM V3.2, Device: Internal GSM, Network: NAWGEO_VRS_3_1",
      "--RTK Method: RTCM V3.2, Network: ASG_KRAW"},
     {"Format poprawek: RTCM V3.2", "Strumień poprawek: NAWGEO_VRS_3_1",
      "Strumień poprawek: ASG_KRAW"}},
    {"GeoidAndUserSystemShareTheBlock",
     {"--Geoid Separation File: \\Geoids\\PL-geoid2021.gsf ", "--User Defined: POLAND/PL-2000/7",
      "--Plik odstepów geoidy: \\Geoids\\PL-geoid2021.gsf", "--Uzytkownika: PL-2000 strefa 7"},
     {"Plik geoidy: \\Geoids\\PL-geoid2021.gsf", "Układ współrzędnych: POLAND/PL-2000/7",
      "Układ współrzędnych: PL-2000 strefa 7"}},
    {"AntennaCommentInMillimetresAndMetres",
     {"--Equipment:   Trimble R10, SN:5415K00123, FW:6.12",
      "--Antenna Type: [TRMR10          NONE],L164.0,L262.0,--Trimble",
      "--Antenna Type: [TRMR10          NONE],L164.0,L262.0,--Trimble",
      "--Antenna: Desc=HEMS321,NGS_L10.8"},
     {"Odbiornik GPS", " Typ odbiornika: Trimble R10", " Numer seryjny odbiornika: 5415K00123",
      " Typ anteny: TRMR10", " Przesunięcie L1: 0.064", " Przesunięcie L2: 0.062", "",
      "Odbiornik GPS", " Typ odbiornika: Trimble R10", " Numer seryjny odbiornika: 5415K00123",
      " Typ anteny: HEMS321", " Przesunięcie L1: 0.800"}},
    {"PolishEquipmentComment",
     {"--Sprzet: Leica GS18 SN:3520123", "--Antenna: LEIGS18"},
     {"Odbiornik GPS", " Typ odbiornika: Leica GS18", " Numer seryjny odbiornika: 3520123",
      " Typ anteny: LEIGS18"}},
    {"AntennaHeightLinesWaitForTheirTable",
     {"AH,DCROVER,MA1.800", "AH,DCBASE,MA1.500", "LS,HR2.5"},
     {}},
};

// The case name becomes the test instance name.
INSTANTIATE_TEST_SUITE_P(Records, EquipmentSections, ::testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// With CheckBoxEQ off, an antenna comment writes nothing.
TEST(Equipment, AntennaCommentNeedsTheReceiverOption) {
  ReportOptions options;
  options.CheckBoxEQ = false;
  EXPECT_TRUE(RunReport({"--Antenna Type: [TRMR10 NONE],L164.0"}, options).empty());
}

// Antenna and rod heights as the GNSS table shows them: the line of a new
// height before the next row, or the H.ant column.
ReportOptions PlainColumns(bool antennaColumn = false) {
  // The WGS84 and code columns are turned off so rows match Row below; the H.ant column appears
  // only on request.
  ReportOptions o;
  o.CheckBoxDisplayWGS = false;
  o.CheckBoxCode = false;
  o.CheckBoxAH = antennaColumn;
  return o;
}

// Builds a GS record of the named point with fixed coordinates and EL103.062.
std::string Store(const char* name) {
  return std::string("GS,PN") + name + ",N 5784430.145,E 7501027.968,EL103.062";
}

// The row of a point stored after no epoch record; an empty antenna cell
// when the H.ant column is off.
std::string Row(const char* name, bool height = true, const char* antenna = nullptr) {
  // The 28 blanks fill the rest of Nr, Czas and Tryb for a one-character name. E shows 1, and 26
  // blanks cover the rest of E, Sat, PDOP, Rms2D and Rms1D.
  std::string row = std::string(name) + std::string(28, ' ') + "5784430.145  7501027.968  " +
                    (height ? "103.062  " : std::string(9, ' ')) + "1" + std::string(26, ' ');
  // The antenna cell is 5 wide plus a separating blank.
  if (antenna) row += PadText(antenna, 5) + " ";
  return row;
}

const std::string kTitle = "Pomiary GNSS";
const std::string kHeader =
    "Nr           Czas     Tryb   x            y            h        E   Sat PDOP Rms2D  Rms1D  ";

// 2.50 equals 2.5, and the non-numeric and empty MA values are skipped, so points 1 and 2 share
// one table. Each real change writes a blank line, the height line and another blank line, then
// reopens the table with title and header.
TEST(AntennaHeight, ChangesOnlyForADifferentNumber) {
  const StringList lines = RunReport({"AH,DCROVER,MA2.5", Store("1"), "AH,DCROVER,MA2.50",
                                      "AH,DCROVER,MAabc", "AH,DCROVER,MA", Store("2"),
                                      "AH,DCROVER,MA99", Store("3"), "AH,DCROVER,MA1.8", Store("4")},
                                     PlainColumns());
  // 99 marks an unknown height: no h until the next height.
  EXPECT_EQ(Joined(lines), Joined({"Wysokość anteny: 2.500", "", kTitle, kHeader, Row("1"), Row("2"),
                                   "", "Wysokość anteny: 99.000", "", kTitle, kHeader,
                                   Row("3", false), "", "Wysokość anteny: 1.800", "", kTitle,
                                   kHeader, Row("4")}));
}

TEST(AntennaHeight, IsWrittenAtOnceInsideTheGnssTable) {
  // Written at once, the line does not wait for the next point.
  EXPECT_EQ(Joined(RunReport({Store("1"), "AH,DCROVER,MA1.8"}, PlainColumns())),
            Joined({kTitle, kHeader, Row("1"), "", "Wysokość anteny: 1.800"}));
  // A point after the height line reopens the table with its title and header.
  EXPECT_EQ(Joined(RunReport({Store("1"), "AH,DCROVER,MA1.8", Store("2")}, PlainColumns())),
            Joined({kTitle, kHeader, Row("1"), "", "Wysokość anteny: 1.800", "", kTitle, kHeader,
                    Row("2")}));
}

// With the H.ant column on, the height appears as 1.800 in the row and no separate line is
// written.
TEST(AntennaHeight, ColumnOptionKeepsNoLine) {
  const StringList lines = RunReport({"AH,DCROVER,MA1.8", Store("1")}, PlainColumns(true));
  EXPECT_EQ(Joined(lines), Joined({kTitle, kHeader + "H.ant ", Row("1", true, "1.800")}));
}

// Point 1 takes 1.500 from the entered-height comment rather than LS HR2.0640. Point 2 takes LS
// HR1.8640 less the 0.064 L1 offset, giving 1.800.
TEST(AntennaHeight, RodHeightFromTheLineBeforeOrLessTheL1Offset) {
  const StringList lines = RunReport({"EQ,RXR10,RS1,VO0.064", "--Entered Rover HR: 1.5000 m, Vertical",
                                      "LS,HR2.0640", Store("1"), "LS,HR1.8640", Store("2")},
                                     PlainColumns(true));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], Row("1", true, "1.500"));
  EXPECT_EQ(lines.back(), Row("2", true, "1.800"));
}

// The base record leaves point 1 at 0.000. After AH with DC2 and MA99, point 2 shows neither h nor
// an antenna height.
TEST(AntennaHeight, RoverRecordsOnly) {
  const StringList lines = RunReport({"AH,DCBASE,MA1.5", Store("1"), "AH,DC2,MA99", Store("2")},
                                     PlainColumns(true));
  EXPECT_EQ(Joined(lines), Joined({kTitle, kHeader + "H.ant ", Row("1", true, "0.000"),
                                   Row("2", false, "")}));
}

}  // namespace
}  // namespace pelmorant
