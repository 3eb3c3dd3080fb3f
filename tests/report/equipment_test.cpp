// Receiver, antenna, antenna height and correction-source comments.
#include <gtest/gtest.h>

#include "report/equipment.h"
#include "report/report_fixture.h"
#include "report/report_run.h"

namespace pelmorant {
namespace {

using testing::Joined;
using testing::RunReport;

struct EquipmentCase {
  const char* name;
  StringList raw;
  StringList expected;
};

class EquipmentSections : public ::testing::TestWithParam<EquipmentCase> {};

TEST_P(EquipmentSections, Report) {
  const auto& c = GetParam();
  EXPECT_EQ(Joined(RunReport(c.raw)), Joined(c.expected));
}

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

INSTANTIATE_TEST_SUITE_P(Records, EquipmentSections, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Equipment, AntennaCommentNeedsTheReceiverOption) {
  ReportOptions options;
  options.CheckBoxEQ = false;
  EXPECT_TRUE(RunReport({"--Antenna Type: [TRMR10 NONE],L164.0"}, options).empty());
}

class AntennaHeight : public ::testing::Test {
 protected:
  testing::FixedEnvironment env;
  ReportOptions options;
  TGpsRawReport report{options, env};
  ReportRun run{report};
};

TEST_F(AntennaHeight, ChangesOnlyForADifferentNumber) {
  SetAntennaHeight(run, "2.5");
  EXPECT_EQ(run.equipment.pendingAntennaLine, "Wysokość anteny: 2.500");
  run.equipment.pendingAntennaLine.clear();
  for (const char* same : {"2,5", "2.50", "abc", ""}) {
    SetAntennaHeight(run, same);
    EXPECT_EQ(run.equipment.antennaHeight, "2.5") << same;
    EXPECT_TRUE(run.equipment.pendingAntennaLine.empty()) << same;
  }
  SetAntennaHeight(run, "99");
  EXPECT_TRUE(run.equipment.noHeight);
  SetAntennaHeight(run, "1.8");
  EXPECT_FALSE(run.equipment.noHeight);
}

TEST_F(AntennaHeight, IsWrittenAtOnceInsideTheGnssTable) {
  report.ReportLines = {"table"};
  report.OpenTable = kGnssTable;
  SetAntennaHeight(run, "1.8");
  EXPECT_EQ(report.ReportLines, (StringList{"table", "", "Wysokość anteny: 1.800"}));
  EXPECT_TRUE(run.equipment.pendingAntennaLine.empty());
}

TEST_F(AntennaHeight, ColumnOptionKeepsNoLine) {
  options.CheckBoxAH = true;
  SetAntennaHeight(run, "1.8");
  EXPECT_EQ(run.equipment.antennaHeight, "1.8");
  EXPECT_TRUE(run.equipment.pendingAntennaLine.empty());
}

TEST_F(AntennaHeight, RodHeightFromTheLineBeforeOrLessTheL1Offset) {
  run.equipment.l1Offset = "0.064";
  run.PrevLine = "--Entered Rover HR: 1.5000 m, Vertical";
  run.Line = "LS,HR2.0640";
  HandleRodHeight(run);
  EXPECT_EQ(run.equipment.antennaHeight, "1.5000");
  run.PrevLine = "GS,PN1";
  run.Line = "LS,HR1.8640";
  HandleRodHeight(run);
  EXPECT_EQ(run.equipment.antennaHeight, "1.8000");
}

TEST_F(AntennaHeight, RoverRecordsOnly) {
  run.Line = "AH,DCBASE,MA1.5";
  HandleAntennaHeight(run);
  EXPECT_EQ(run.equipment.antennaHeight, "0");
  run.Line = "AH,DC2,MA99";
  HandleAntennaHeight(run);
  EXPECT_TRUE(run.equipment.noHeight);
}

}  // namespace
}  // namespace pelmorant
