// Control points of a localization (CT, RP) and adjusted coordinates (GR, AP).
#include <gtest/gtest.h>

#include "core/text.h"
#include "report/control_points.h"
#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::CoordinateRows;
using testing::Joined;
using testing::RunReport;

// Each DM value from 1 to 5 maps to a dimension name, and 4 and 5 both give 3D. Zero, values above
// 5, a fraction, a non-number and an empty field all give an empty name.
TEST(ControlDimension, NamesTheDimensionCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "0D"}, {"2", "1D"}, {"3", "2D"}, {"4", "3D"}, {"5", "3D"},
      {"0", ""},   {"6", ""},   {"7", ""},   {"3.5", ""}, {"x", ""}, {"", ""},
  };
  // The DM value streamed after a failure tells which case broke.
  for (const auto& [dm, name] : cases) EXPECT_EQ(ControlDimensionName(dm), name) << "DM " << dm;
}

// Two control points, each with its measurement between the CT and the RP,
// then a horizontal adjustment that prints the summary.
const StringList kTwoControlPoints = {
    "CT,PN101,DM4,RH0.0123,RV-0.0051",
    "EP,TM09:10:05.2,LA52.082412345,LN21.012345678,HT140.512,RH0.010,RV0.017,GM4",
    "GQ,PD1.4,SV13,NE5",
    "RP,PN101,N 5784430.145,E 7501027.968,EL103.062",
    "CT,PN102,DM3,RH0.0101,RV1e9",
    "EP,TM09:15:05,LA52.083012345,LN21.013345678,HT141.012,RH0.011,RV0.018,GM4",
    "GQ,PD1.6,SV12,NE10",
    "RP,PN102,N 5784530.145,E 7501127.968,EL104.062",
    "HA,E 7501000.000,N 5784400.000,TE0.120,TH-0.080,RT0.0010,SF1.0000123",
};

// Both CT/RP pairs come before the HA record, yet the measurement table is written as the records
// are read. The summary is held until HA writes it, just ahead of the horizontal adjustment.
// Worked values: LA52.082412345 is read as degrees, minutes and seconds, so 52 + 8/60 +
// 24.12345/3600 = 52.1400343. TM09:10:05.2 loses its fraction, and GM4 shows Fix. RH0.0123 and
// RV-0.0051 round to 0.012 and -0.005. The second point, with DM3 and RV1e9, shows 2D and no
// vertical deviation.
TEST(ControlPoints, SummaryWaitsForTheAdjustmentAndMeasurementsAreWrittenAtOnce) {
  ReportOptions options;
  // Geographic output makes the measurement rows carry B, L and H instead of x, y and h.
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  EXPECT_EQ(Joined(RunReport(kTwoControlPoints, options)),
            "Pomiar punktów dostosowania\n"
            "Nr           Czas     Tryb   B           L           H        E   Sat PDOP Rms2D  Rms1D  \n"
            "101          09:10:05 Fix    52.1400343  21.0231824  140.512  5   13  1.4  0.010  0.017  \n"
            "102          09:15:05 Fix    52.1417010  21.0259602  141.012  10  12  1.6  0.011  0.018  \n"
            "\n"
            "Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami\n"
            "Nr           Typ  x            y            h        o.poz.  o.pion.\n"
            "101          3D   5784430.145  7501027.968  103.062  0.012   -0.005\n"
            "102          2D   5784530.145  7501127.968  104.062  0.010   \n"
            "\n"
            "Wyrównanie poziome\n"
            " Punkt główny E: 7501000.000\n"
            " Punkt główny N: 5784400.000\n"
            " Przesunięcie E: 0.120\n"
            " Przesunięcie N: -0.080\n"
            " Rotacja: 0.0010\n"
            " Współczynnik zm. skali: 1.0000123\n");
}

TEST(ControlPoints, ControlPointThatDoesNotFollowAnRpStartsTheSummaryAnew) {
  StringList raw = kTwoControlPoints;
  // Index 4 falls after the RP of point 101 and before the CT of 102. That CT then no longer
  // follows an RP, so the held row of 101 is thrown away.
  raw.insert(raw.begin() + 4, "GS,PN7,N 5784000.000,E 7501000.000,EL100.000");
  const std::string text = Joined(RunReport(raw));
  EXPECT_EQ(text.find("101          3D"), std::string::npos) << text;
  EXPECT_NE(text.find("Nr           Typ  x            y            h        o.poz.  o.pion.\n"
                      "102          2D   5784530.145"),
            std::string::npos)
      << text;
  // A summary never flushed is dropped at the end of the body.
  raw.pop_back();
  EXPECT_EQ(Joined(RunReport(raw)).find("Zestawienie"), std::string::npos);
}

// The CT drops the epoch values gathered before it. With no measurement between CT and RP, no
// measurement table is written. The VA record still writes the summary row, with DM2 as 1D and
// both deviations, followed by a blank line and the vertical adjustment.
TEST(ControlPoints, ControlPointWithoutMeasurementGetsASummaryRowOnly) {
  const std::string text = Joined(RunReport({
      "EP,TM09:10:05,LA52.082412345,LN21.012345678,HT140.512",  // before the CT: emptied by it
      "CT,PN101,DM2,RH0.0123,RV0.004",
      "RP,PN101,N 5784430.145,E 7501027.968,EL103.062",
      "VA,N 5784400.000,E 7501000.000,SA0.00001,SO0.00002,LZ0.010,PV1",
  }));
  EXPECT_EQ(text.find("Pomiar punktów dostosowania"), std::string::npos) << text;
  EXPECT_NE(text.find("101          1D   5784430.145  7501027.968  103.062  0.012   0.004\n\n"
                      "Wyrównanie pionowe"),
            std::string::npos)
      << text;
}

// The quality columns of the measurement row: E, Sat, PDOP, Rms2D, Rms1D.
std::string QualityOf(const StringList& raw, ReportOptions options = {}) {
  // Forcing geographic columns fixes the widths that are skipped below.
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  const StringList lines = RunReport(raw, options);
  // The offset 62 is the width of Nr (13), Czas (9), Tryb (7), B (12), L (12) and H (9), so the
  // trimmed rest starts at the E column.
  for (const auto& l : lines)
    if (StartsWith(l, "101 ")) return Trim(l.substr(13 + 9 + 7 + 12 + 12 + 9));
  // A report with no row for point 101 yields this marker, so the comparison fails with a readable
  // value.
  return "(no row)";
}

TEST(ControlPoints, MeasurementValuesAndTheirFallbacks) {
  struct Case {
    const char* name;
    StringList raw;
    const char* quality;
  } cases[] = {
      {"PDOP from DH and DV",
       {"CT,PN101,DM4", "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,RH0.010,RV0.017,DH0.6,DV0.8",
        "RP,PN101,N 1,E 2,EL3"},
       "1       1.0  0.010  0.017"},
      {"errors of a BL record between the CT and the RP",
       {"BL,HP0.500,VP0.600", "CT,PN101,DM4", "BL,HP0.015,VP0.025",
        "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,DH0.6,DV0.8", "RP,PN101,N 1,E 2,EL3"},
       "1       1.0  0.015  0.025"},
      {"quality record after the epoch record",
       {"CT,PN101,DM4", "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,RH0.01,RV0.02", "GQ,PD2.1,SV9,NE4",
        "RP,PN101,N 1,E 2,EL3"},
       "4   9   2.1  0.010  0.020"},
      {"quality record before the control point",
       {"GQ,PD2.1,SV9,NE4", "CT,PN101,DM4",
        "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,RH0.01,RV0.02", "RP,PN101,N 1,E 2,EL3"},
       "4   9   2.1  0.010  0.020"},
      // The look-back ends at the store record of an earlier point: its
      // quality never stands in for this one's.
      {"earlier point's quality is not taken",
       {"GQ,PD9.9,SV4,NE99", "GS,PN1,N 1,E 2,EL3", "CT,PN101,DM4",
        "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,RH0.01,RV0.02", "RP,PN101,N 1,E 2,EL3"},
       "1            0.010  0.020"},
      {"epoch record with dilutions ends the look-back",
       {"GQ,PD9.9,SV4,NE99", "CT,PN101,DM4",
        "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,RH0.01,RV0.02,DH1.2,DV1.6", "RP,PN101,N 1,E 2,EL3"},
       "1       2.0  0.010  0.020"},
  };
  // The case name labels a failing comparison.
  for (const auto& c : cases) EXPECT_EQ(QualityOf(c.raw), c.quality) << c.name;
}

// Row 7 is expected with blank time and mode and E 1. Its PDOP 1.7 and Rms2D 0.011 come from the
// average comments after the GS, not from the control measurement's mode or PDOP.
TEST(ControlPoints, MeasurementOfAControlPointDoesNotPassToTheNextGnssPoint) {
  // Left behind, the mode and PDOP of the control measurement would fill the
  // next GNSS row and stop its statistics scan.
  ReportOptions options;
  options.RadioButtonCoGeo = true;
  options.RadioButtonCoCarD = false;
  const StringList lines = RunReport(
      {"CT,PN101,DM4", "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,RH0.01,RV0.02,GM4,DH0.6,DV0.8",
       "GQ,PD2.1,SV9,NE4", "RP,PN101,N 1,E 2,EL3", "GS,PN7,N 5784000.000,E 7501000.000,EL100.000",
       "--HRMS Avg: 0.0110", "--PDOP Avg: 1.7000"},
      options);
  std::string row;
  for (const auto& l : lines)
    if (StartsWith(l, "7 ")) row = l;
  EXPECT_EQ(row,
            "7                                                             5784000.000  "
            "7501000.000  100.000  1       1.7  0.011         ");
}

// Cartesian X, Y and Z columns appear only while the input stays on WGS84. A datum record turns
// them back into B, L and H. The date and antenna options add the Data and H.ant columns.
TEST(ControlPoints, MeasurementColumnsFollowTheOptionsAndTheDatum) {
  const StringList raw = {"CT,PN101,DM4", "EP,TM09:10:05,LA52.08,LN21.01,HT140.5,RH0.01,RV0.02",
                          "RP,PN101,N 1,E 2,EL3"};
  // This datum record belongs to the local-datum case and is placed before the measurement
  // records.
  const StringList nonWgs = {"DT,DA515,RD6378137,IF298.257222101"};
  struct Case {
    const char* name;
    bool geo, car, date, ah, wgs;
    const char* header;
  } cases[] = {
      {"cartesian on WGS84", false, true, false, false, true,
       "Nr           Czas     Tryb   X            Y            Z            E   Sat PDOP Rms2D  "
       "Rms1D  "},
      {"cartesian on a local datum", false, true, false, false, false,
       "Nr           Czas     Tryb   B           L           H        E   Sat PDOP Rms2D  Rms1D  "},
      {"geographic, date and antenna height", true, false, true, true, true,
       "Nr           Data       Czas     Tryb   B           L           H        E   Sat PDOP "
       "Rms2D  Rms1D  H.ant"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportOptions options;
    options.RadioButtonCoGeo = c.geo;
    options.RadioButtonCoCarD = c.car;
    options.CheckBoxDate = c.date;
    options.CheckBoxAH = c.ah;
    StringList input = c.wgs ? StringList{} : nonWgs;
    input.insert(input.end(), raw.begin(), raw.end());
    const StringList lines = RunReport(input, options);
    bool found = false;
    // Stopping one short of the end means lines[i + 1] always exists. found stays false when the
    // heading is missing or is the last line.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == "Pomiar punktów dostosowania") {
        EXPECT_EQ(lines[i + 1], c.header);
        found = true;
      }
    EXPECT_TRUE(found) << Joined(lines);
  }
}

// The GR record fills the adjusted table for point 101, and AP records add rows of their own. A
// missing EL leaves the h cell blank, and the table is preceded by a blank line.
TEST(AdjustedCoordinates, TableAndTheFirstMeasurementOfThePoint) {
  const StringList raw = {
      "EP,RH0.012,RV0.018",
      "GS,PN101,N 5784430.145,E 7501027.968,EL103.062,--pal",
      "GS,PN101,N 5784430.155,E 7501027.978,EL103.072,--pal",
      "GR,PN101,N 5784430.150,E 7501027.970,EL103.070,--adj",
      "AP,PN9,N 1.0,E 2.0,EL3.0",  // no measured point of that name
      "AP,PN101x,N 1.0,E 2.0",     // names are compared exactly
  };
  const std::string text = Joined(RunReport(raw));
  EXPECT_NE(text.find("\n\nWyrównane współrzędne punktów\n"
                      "Nr           x            y            h        Kod\n"
                      "101          5784430.150  7501027.970  103.070  adj\n"
                      "9            1.000        2.000        3.000    \n"
                      "101x         1.000        2.000                 \n"),
            std::string::npos)
      << text;
  // The first measurement of the point takes the adjusted coordinates and
  // code in the coordinate list; its errors stay.
  EXPECT_EQ(CoordinateRows(raw),
            (StringList{"101          5784430.150  7501027.970  103.070  0.012  0.018  adj",
                        "101          5784430.155  7501027.978  103.072  0.001  0.001  pal"}));
}

}  // namespace
}  // namespace pelmorant
