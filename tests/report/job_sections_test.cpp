// The job and coordinate-system sections: each case is a few RAW lines and
// the report they give.
#include <gtest/gtest.h>

#include "report/report_fixture.h"

namespace pelmorant {
namespace {

using testing::Joined;
using testing::RunReport;

// One RAW file as lines and the report lines it must give. name becomes the suffix of the test's
// name.
struct SectionCase {
  const char* name;
  StringList raw;
  StringList expected;
};

class JobSections : public ::testing::TestWithParam<SectionCase> {};

// Both sides are joined into one text so that a failure shows the whole report at once.
TEST_P(JobSections, WritesOncePerChange) {
  const auto& c = GetParam();
  EXPECT_EQ(Joined(RunReport(c.raw)), Joined(c.expected));
}

// Dates arrive month first and are written day first, so 12-31-2019 gives 31-12-2019; a date with
// slashes is written as it stands, between dashes. A record equal to the one before writes
// nothing, and a blank line separates sections. TP2062 is shown as Transverse Mercator, TP2059 as
// Stereographic and TP2061 with no name. A projection without an easting, either DT case in the
// WGS84 case, HA with scale 1.0 or rotation 0, VA,PV3 with no fields, CS without a zone and ES
// with an empty name all write nothing.
const SectionCase kCases[] = {
    {"JobDateBecomesDayMonthYear",
     {"JB,NMJOB1,DT12-31-2019,TM10:00:00"},
     {"Nazwa projektu: JOB1", "", "Data: 31-12-2019"}},
    {"DateWithSlashesIsOneWord", {"JB,DT12/31/2019"}, {"Data: -12/31/2019-"}},
    {"RepeatedJobIsSilent",
     {"JB,NMJOB1,DT01-02-2020", "JB,NMJOB1,DT01-02-2020", "JB,NMJOB2,DT01-02-2020"},
     {"Nazwa projektu: JOB1", "", "Data: 02-01-2020", "", "Nazwa projektu: JOB2"}},
    {"ProjectionOncePerChange",
     {"PJ,TP2062,LA0.0000,LN21.0000,N 0.000,E 7500000.000,SC0.999923",
      "PJ,TP2062,LA0.0000,LN21.0000,N 0.000,E 7500000.000,SC0.999923",
      "PJ,TP2059,LA52.1000,LN19.1000,N 5467000,E 4637000,SC0.9998",
      "PJ,TP2062,LA0.0000,LN21.0000,N 0.000,E 7500000.000,SC0.999923"},
     {"Odwzorowanie: Transverse Mercator", " Punkt główny N/S: 0.0000",
      " Punkt główny W/E: 21.0000", " Przesunięcie N/S: 0.000", " Przesunięcie W/E: 7500000.000",
      " Skala: 0.999923", "", "Odwzorowanie: Stereographic", " Punkt główny N/S: 52.1000",
      " Punkt główny W/E: 19.1000", " Przesunięcie N/S: 5467000", " Przesunięcie W/E: 4637000",
      " Skala: 0.9998", "", "Odwzorowanie: Transverse Mercator", " Punkt główny N/S: 0.0000",
      " Punkt główny W/E: 21.0000", " Przesunięcie N/S: 0.000", " Przesunięcie W/E: 7500000.000",
      " Skala: 0.999923"}},
    {"ProjectionWithoutEastingCountsAsShown",
     {"PJ,TP2061,LA0,LN21,N 0", "PJ,TP2061,LA0,LN21,N 0"}, {}},
    {"UnnamedProjectionType",
     {"PJ,TP2061,LA0,LN21,N 0,E 500000"},
     {"Odwzorowanie: ", " Punkt główny N/S: 0", " Punkt główny W/E: 21", " Przesunięcie N/S: 0",
      " Przesunięcie W/E: 500000", " Skala: "}},
    {"Wgs84TransformationIsLeftOut", {"DT,DA517,RD6378137", "DT,RD6378137"}, {}},
    {"OtherTransformationIsShown",
     {"DT,DA514,RD6378137.000,IF298.257222101,OX0,OY0,OZ0,LX1.1,LY2.2,LZ3.3,SP0.5"},
     {"Transformacja (Datum)", " Typ transformacji: Regresja wielokrotna",
      " Półoś główna: 6378137.000", " Spłaszczenie: 298.257222101", " Rotacja X: 0",
      " Rotacja Y: 0", " Rotacja Z: 0", " Translacja X: 1.1", " Translacja Y: 2.2",
      " Translacja Z: 3.3", " Skala (ppm): 0.5"}},
    {"IdentityHorizontalAdjustmentIsNotWorthShowing",
     {"HA,SF1.0,E 0,N 0", "HA,RT0", "HA,SC1.00000100,E 0,N 0,TE0.012,TH-0.020,RT0.0001"},
     {"Wyrównanie poziome", " Punkt główny E: 0", " Punkt główny N: 0", " Przesunięcie E: 0.012",
      " Przesunięcie N: -0.020", " Rotacja: 0.0001", " Współczynnik zm. skali: 1.00000100"}},
    {"VerticalAdjustmentWithOnlyAGeoidFile",
     {"VA,PV2,GNPL-geoid2021.gsf"},
     {"Wyrównanie pionowe", " Rodzaj wyrównania: model geoidy", " Plik geoidy: PL-geoid2021.gsf"}},
    {"VerticalAdjustmentWithPlane",
     {"VA,PV1,E 100,N 200,SA0.0001,SO-0.0002,LZ0.031"},
     {"Wyrównanie pionowe", " Rodzaj wyrównania: płaszczyzna pochyła", " Punkt główny E: 100",
      " Punkt główny N: 200", " Pochylenie E: 0.0001", " Pochylenie N: -0.0002", " Stała wyr.: 0.031"}},
    {"VerticalAdjustmentWithoutFieldsIsSilent", {"VA,PV3"}, {}},
    {"CoordinateSystemNeedsAZone",
     {"CS,ZGPL-2000", "CS,ZGPL-2000,ZN7,DNETRF2000-PL", "CS,ZGPL-2000,ZN6"},
     {"System Współrzędnych", " System: PL-2000", " Strefa: 7", " Odniesienie: ETRF2000-PL", "",
      "System Współrzędnych", " System: PL-2000", " Strefa: 6"}},
    {"EllipsoidOncePerName",
     {"ES,EMGRS80", "ES,EMGRS80", "ES,EMWGS84", "ES,EM"},
     {"Elipsoida: GRS80", "", "Elipsoida: WGS84"}},
};

// Each instance is named after its case. gtest accepts only letters, digits and underscores there
// and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Records, JobSections, ::testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(JobSectionsOptions, TransformationShownWhenWgs84IsNotSkipped) {
  ReportOptions options;
  // With this option off the DA517 record is no longer dropped. Line [1] is the one after the
  // section title.
  options.CheckBoxDTnowgs = false;
  EXPECT_EQ(RunReport({"DT,DA517"}, options)[1], " Typ transformacji: WGS84");
}

TEST(JobSectionsOptions, WithDateColumnOnlyTheFirstDateHasALine) {
  ReportOptions options;
  // The second date differs yet gives no line. With no project name there is no name line and no
  // blank line either.
  options.CheckBoxDate = true;
  EXPECT_EQ(RunReport({"JB,DT01-02-2020", "JB,DT01-03-2020"}, options), (StringList{"Data: 02-01-2020"}));
}

TEST(JobSectionsOptions, AdjustmentFlushesTheBufferedControlTable) {
  // Neither adjustment record is worth a section of its own; each writes the
  // waiting summary of the control points once, in a section of its own.
  const std::pair<const char*, const char*> records[] = {{"HA,SF1.0", "HA,SF1.0,E 0"},
                                                         {"VA,PV1", "VA,PV3"}};
  // Each pair is a record and a second record of the same kind. The summary of point 101 must
  // appear once, not after each.
  for (const auto& [record, again] : records) {
    // RH0.0123 is printed as 0.012 in the o.poz. column, and RV0.004 as 0.004 in o.pion.
    const StringList lines = RunReport({"JB,NMX", "CT,PN101,DM2,RH0.0123,RV0.004",
                                        "RP,PN101,N 5784430.145,E 7501027.968,EL103.062", record,
                                        again});
    // Neither adjustment record adds a title of its own to the text.
    EXPECT_EQ(Joined(lines),
              "Nazwa projektu: X\n"
              "\n"
              "Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami\n"
              "Nr           Typ  x            y            h        o.poz.  o.pion.\n"
              "101          1D   5784430.145  7501027.968  103.062  0.012   0.004\n")
        << record;
  }
}

}  // namespace
}  // namespace pelmorant
