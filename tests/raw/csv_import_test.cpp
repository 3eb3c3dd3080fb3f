/*
 * Tests CsvToRaw, which turns the lines of a field-program CSV export, header first, into RAW
 * record lines and fills in a Geodesy. Each test builds CSV text from kHeader and Row, runs it
 * through Convert with a new ProjectionCatalogue, and checks the records it picks out with
 * WithCode, RecordField and PackedToDeg. The catalogue folder decides whether a grid system can be
 * recognised from the coordinates, and so whether any base records are written.
 */
#include "raw/csv_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "geodesy/catalogue.h"
#include "geodesy/geodesy.h"
#include "raw/record.h"

namespace pelmorant {
namespace {

// Every Convert call reads this catalogue unless a test passes another folder; a folder that does
// not exist gives one notice and no recognised system.
const std::string kCatalogueFolder = std::string(PELMORANT_TEST_DATA) + "/raw/catalogue";

// Twenty-two columns, which Row fills in this order; the doubled backslash in the satellites
// header is a single character in the CSV text.
const std::string kHeader =
    "Name,X,Y,Height,Code,84Lat,84Lon,84Height,Height precision,RMS,X precision,Y precision,PDOP,"
    "Number Of Epoch,Satellites used\\Satellites Tracked,Ambiguity Solution Type,Time,Antenna Height,"
    "2BaseX,2BaseY,2BaseH,Elevation mask";

// One row of kHeader; cells in header order.
std::string Row(const std::string& name, const std::string& x, const std::string& y,
                const std::string& time = "2019Y05M23D10H20M30S", const std::string& baseX = "10.000",
                const std::string& baseY = "10.000") {
  // With these cells the WGS84 height is 140.500 and the second-base height is 2.500, so the base
  // record gets HT 138; the default base cells of 10.000 put the base 10 m below both X and Y.
  return name + "," + x + "," + y + ",101.200,PKT,N52.000000,E19.000000,140.500,0.020,0.015,0.011,0.012,1.6,"
         "5,12\\15,Fixed," + time + ",1.800," + baseX + "," + baseY + ",2.500,9.6";
}

// Holds what one conversion leaves: the RAW lines, each catalogue notice in the order it came, and
// the Geodesy that CsvToRaw sets.
struct Conversion {
  StringList raw;
  std::vector<std::string> notices;
  Geodesy geo;
};

// The catalogue lives only for this call, and its callback writes into c, so all notices are
// collected before c is returned.
Conversion Convert(const StringList& csv, const std::string& catalogueFolder = kCatalogueFolder) {
  Conversion c;
  ProjectionCatalogue catalogue({catalogueFolder},
                                [&c](const std::string& message) { c.notices.push_back(message); });
  CsvToRaw(csv, c.raw, catalogue, c.geo);
  return c;
}

// Packed D.MMSSsss back to decimal degrees.
double PackedToDeg(const std::string& packed) {
  // fabs drops the sign, so a southern or western value comes back positive.
  const double v = std::fabs(ParseNumber(packed));
  const double d = std::trunc(v);
  const double rest = (v - d) * 100.0;
  // The 1e-9 keeps a minutes part such as 14.9999999 from truncating to 14. Example: 52.1530 gives
  // d 52, rest 15.30, m 15, s 30, so 52 + 0.25 + 0.00833.
  const double m = std::trunc(rest + 1e-9);
  const double s = (rest - m) * 100.0;
  return d + m / 60.0 + s / 3600.0;
}

// Keeps only the lines whose record code equals code, in their original order.
StringList WithCode(const StringList& raw, const std::string& code) {
  StringList out;
  for (const auto& line : raw) {
    if (RecordCode(line) == code) out.push_back(line);
  }
  return out;
}

TEST(CsvToRaw, WritesTheRecordsOfARowInFieldProgramOrder) {
  // The base lies 10 m north and 10 m east of (459309.209, 500000): 52 N, 19 E in 1992.
  const Conversion c = Convert({kHeader, Row("P1", "459319.209", "500010.000")});
  // The expected order: CS, JB, AH and RG, then the base's EP and BP, then the point's EP, GQ and
  // GS.
  ASSERT_EQ(c.raw.size(), 9u);
  // The grid system is recognised from X 459319.209 and Y 500010.000 as EPSG 2180, the 1992
  // system.
  EXPECT_EQ(c.raw[0], "CS,CO3,ZGEPSG:2180,ZN1992,DNWGS84");
  // The date in 2019Y05M23D10H20M30S is written month-day-year.
  EXPECT_EQ(c.raw[1], "JB,DT05-23-2019");
  EXPECT_EQ(c.raw[2], "AH,DCROVER,MA1.800");
  // The elevation mask cell 9.6 is written rounded, as EM10.
  EXPECT_EQ(c.raw[3], "RG,EM10");
  EXPECT_EQ(c.raw[4], "EP,TM10:20:30");
  EXPECT_EQ(RecordCode(c.raw[5]), "BP");
  // RN, RE and RV take the X, Y and height precision cells, and the Fixed solution gives GM10.
  EXPECT_EQ(c.raw[6], "EP,TM10:20:30,LA52.000000,LN19.000000,HT140.500,RN0.011,RE0.012,RV0.020,GM10");
  EXPECT_EQ(c.raw[7], "GQ,SV12,PD1.6,NE5");
  // SV takes the used count from 12\15 and NE the epoch count; in GS, N and E carry X and Y, EL
  // the Height cell, and -- the code.
  EXPECT_EQ(c.raw[8], "GS,PNP1,N 459319.209,E 500010.000,EL101.200,--PKT");

  const std::string& base = c.raw[5];
  EXPECT_EQ(RecordField(base, "PN"), "Base:P1");
  EXPECT_NEAR(PackedToDeg(RecordField(base, "LA")), 52.0, 1e-7);
  EXPECT_NEAR(PackedToDeg(RecordField(base, "LN")), 19.0, 1e-7);
  // The base height is the WGS84 height minus the second-base height: 140.500 - 2.500 = 138.
  EXPECT_EQ(RecordField(base, "HT"), "138.00000000");
  // The grid base is X and Y minus the base cells: 459319.209 - 10 = 459309.209 and 500010 - 10 =
  // 500000.
  EXPECT_EQ(RecordField(base, "E "), "500000.000");
  EXPECT_EQ(RecordField(base, "N "), "459309.209");
  // The recognised system stays the source.
  EXPECT_DOUBLE_EQ(c.geo.Source().CentralMeridian, 19.0);
}

// Two rows at one point whose bases differ only in X. 10.015 and 9.990 lie 1.5 cm and 1 cm from
// 10.000 and merge into one base; 10.030 and 9.970 lie 3 cm away and give a second base.
TEST(CsvToRaw, BasesCloserThanTwoCentimetresAreOne) {
  struct Case {
    const char* secondBaseX;
    std::size_t bases;
  };
  for (const Case& k : {Case{"10.015", 1}, Case{"10.030", 2}, Case{"9.990", 1}, Case{"9.970", 2}}) {
    const Conversion c = Convert({kHeader, Row("P1", "459319.209", "500010.000"),
                                  Row("P2", "459319.209", "500010.000", "2019Y05M23D10H21M00S", k.secondBaseX)});
    EXPECT_EQ(WithCode(c.raw, "BP").size(), k.bases) << k.secondBaseX;
    // Each base has its own time record: EP records = points + bases.
    EXPECT_EQ(WithCode(c.raw, "EP").size(), 2 + k.bases) << k.secondBaseX;
  }
}

// The header of the satellites column alone decides how its cell is read. Under the GPS/GLONASS
// header the two counts are added: 8\6 gives 14, and a non-number part adds nothing, so x\6 gives
// 6. Under the used\tracked header the first count is taken, and any other header leaves SV empty.
// A cell with nothing before the backslash is copied unchanged. Fixed, fixed and RTK FIX give
// GM10; Float and Single give GM0.
TEST(CsvToRaw, SatelliteCountsAndSolutions) {
  struct Case {
    const char* header;  // the satellites column
    const char* cell;
    const char* solution;
    const char* quality;   // expected GQ record
    const char* gm;        // expected GM field
  };
  const Case cases[] = {
      {"(Number Of Satellite)GPS/GLONASS", "8\\6", "Fixed", "GQ,SV14,PD1.6,NE5", "10"},
      {"(Number Of Satellite)GPS/GLONASS", "x\\6", "RTK FIX", "GQ,SV6,PD1.6,NE5", "10"},
      {"(Number Of Satellite)GPS/GLONASS", "\\6", "Float", "GQ,SV\\6,PD1.6,NE5", "0"},
      {"Satellites used\\Satellites Tracked", "12\\15", "fixed", "GQ,SV12,PD1.6,NE5", "10"},
      {"Satellites used\\Satellites Tracked", "\\15", "Single", "GQ,SV\\15,PD1.6,NE5", "0"},
      {"Other", "12\\15", "Float", "GQ,SV,PD1.6,NE5", "0"},
  };
  for (const Case& k : cases) {
    // A short header with no height or WGS84 columns, so only the satellites column and the
    // solution differ between cases.
    const std::string header = std::string("Name,X,Y,PDOP,Number Of Epoch,Ambiguity Solution Type,") + k.header;
    const std::string row = std::string("P1,100,200,1.6,5,") + k.solution + "," + k.cell;
    const Conversion c = Convert({header, row});
    ASSERT_EQ(WithCode(c.raw, "GQ").size(), 1u) << k.cell;
    EXPECT_EQ(WithCode(c.raw, "GQ")[0], k.quality) << k.cell;
    EXPECT_EQ(RecordField(WithCode(c.raw, "EP")[0], "GM"), k.gm) << k.solution;
  }
}

// The values 0.1, 0.2 and 0.3 fill the listed columns in order. When both X and Y precision are
// present they go to RN and RE, even if RMS is there too. RMS with only one of them goes to RH
// instead. Height precision alone fills RV and leaves RH empty.
TEST(CsvToRaw, PrecisionColumnsChooseTheErrorFields) {
  struct Case {
    const char* columns;
    const char* errors;  // expected error fields of the position record
  };
  const Case cases[] = {
      {"RMS,X precision,Y precision", ",RN0.2,RE0.3,RV"},
      {"RMS,X precision", ",RH0.1,RV"},
      {"RMS,Y precision", ",RH0.1,RV"},
      {"X precision,Y precision", ",RN0.1,RE0.2,RV"},
      {"Height precision", ",RH,RV0.1"},
  };
  for (const Case& k : cases) {
    const Conversion c = Convert({std::string("Name,") + k.columns, "P1,0.1,0.2,0.3"});
    ASSERT_EQ(WithCode(c.raw, "EP").size(), 1u) << k.columns;
    EXPECT_NE(WithCode(c.raw, "EP")[0].find(k.errors), std::string::npos)
        << k.columns << ": " << WithCode(c.raw, "EP")[0];
  }
}

// This header has no precision, satellite or solution columns, so RH and RV stay empty and GM is
// 0.
TEST(CsvToRaw, CellTexts) {
  const std::string header = "Name,X,Y,Height,Code,84Lat,84Lon,84Height,Time";
  struct Case {
    const char* row;
    const char* position;  // expected EP record
    const char* point;     // expected GS record
    bool dated;
  };
  const Case cases[] = {
      // "?" is a missing value; hemisphere letters go either side.
      {"?,1,2,3,?,N52.123456,19.5E,?,2019Y05M23D10H20M30S", "EP,TM10:20:30,LA52.123456,LN19.5,HT,RH,RV,GM0",
       "GS,PN,N 1,E 2,EL3,--", true},
      // A time without a date.
      {"P1,1,2,3,C,52.1N,E19.2,140,10:20:30", "EP,TM,LA52.1,LN19.2,HT140,RH,RV,GM0", "GS,PNP1,N 1,E 2,EL3,--C",
       false},
      {"P1,1,2,3,C,52.1,19.2,140,9Y5M2D10H20M30S", "EP,TM,LA52.1,LN19.2,HT140,RH,RV,GM0",
       "GS,PNP1,N 1,E 2,EL3,--C", false},
      // Blanks belong to the cells; quotes group and are removed.
      {"\"P 1\",1,2,3,\"a b\",52,19,140,2020Y1M2D3H4M5.5S", "EP,TM3:4:5.5,LA52,LN19,HT140,RH,RV,GM0",
       "GS,PNP 1,N 1,E 2,EL3,--a b", true},
  };
  // A time cell needs a full date to give a TM field and a JB record: both a bare 10:20:30 and a
  // year written as 9 leave TM empty and write no JB.
  for (const Case& k : cases) {
    const Conversion c = Convert({header, k.row});
    EXPECT_EQ(WithCode(c.raw, "EP"), StringList{k.position}) << k.row;
    EXPECT_EQ(WithCode(c.raw, "GS"), StringList{k.point}) << k.row;
    EXPECT_EQ(WithCode(c.raw, "JB").size(), k.dated ? 1u : 0u) << k.row;
  }
  // Date parts are written without leading zeros: 2020Y1M2D gives DT1-2-2020, just as 3H4M5.5S
  // gave TM3:4:5.5.
  EXPECT_EQ(WithCode(Convert({header, cases[3].row}).raw, "JB"), StringList{"JB,DT1-2-2020"});
}

TEST(CsvToRaw, RowsWithEmptyCellsAndShortInputs) {
  // A row with an empty cell has fewer fields than the header and is left out.
  Conversion c = Convert({"Name,X,Y,Code", "P1,1,2,", "P2,1,2,C", ""});
  // P1 is dropped for its empty Code cell and the trailing empty line adds nothing; with no Height
  // column, EL stays empty.
  EXPECT_EQ(WithCode(c.raw, "GS"), StringList{"GS,PNP2,N 1,E 2,EL,--C"});

  c = Convert({kHeader});
  // A header alone still writes the CS record, with the EPSG code and the zone both empty.
  EXPECT_EQ(c.raw, StringList{"CS,CO3,ZGEPSG:,ZN,DNWGS84"});

  // The output list is cleared first, so old lines do not survive even an empty input.
  c.raw = {"stale"};
  ProjectionCatalogue catalogue({kCatalogueFolder});
  CsvToRaw({}, c.raw, catalogue, c.geo);
  EXPECT_TRUE(c.raw.empty());
}

TEST(CsvToRaw, GridSystemComesFromTheFirstRowWithLargeCoordinates) {
  struct Case {
    std::vector<const char*> rows;  // X;Y pairs
    const char* cs;
    std::size_t bases;
  };
  // Rows read before the system is known get no base, so in the second case only the large row
  // gives one. Once the first large row falls outside every rectangle, the zone becomes * and the
  // later recognisable row is not tried.
  const Case cases[] = {
      // Small coordinates leave the system undecided: no base.
      {{"5000,4000"}, "CS,CO3,ZGEPSG:,ZN,DNWGS84", 0},
      {{"5000,4000", "5765000,7500000"}, "CS,CO3,ZGEPSG:2178,ZN2000/7,DNWGS84", 1},
      // Outside every rectangle: no system, and no later row tries again.
      {{"90000000,90000000", "459319.209,500010"}, "CS,CO3,ZGEPSG:,ZN*,DNWGS84", 0},
  };
  for (const Case& k : cases) {
    StringList csv = {kHeader};
    for (const char* xy : k.rows) {
      const std::string s(xy);
      const auto comma = s.find(',');
      // Each X,Y pair is split at its comma into a full row named P.
      csv.push_back(Row("P", s.substr(0, comma), s.substr(comma + 1)));
    }
    const Conversion c = Convert(csv);
    EXPECT_EQ(c.raw.front(), k.cs) << k.rows.back();
    EXPECT_EQ(WithCode(c.raw, "BP").size(), k.bases) << k.rows.back();
  }
}

TEST(CsvToRaw, WithoutTheCatalogueThePointsAreStillConverted) {
  const Conversion c = Convert({kHeader, Row("P1", "459319.209", "500010.000"), Row("P2", "459319.209", "500010.000")},
                               std::string(PELMORANT_TEST_DATA) + "/raw/no-such-folder");
  // A missing catalogue folder gives exactly one notice, the zone * and no base records, yet both
  // points are still written.
  EXPECT_EQ(c.notices.size(), 1u);
  EXPECT_EQ(c.raw.front(), "CS,CO3,ZGEPSG:,ZN*,DNWGS84");
  EXPECT_EQ(WithCode(c.raw, "GS").size(), 2u);
  EXPECT_TRUE(WithCode(c.raw, "BP").empty());
}

}  // namespace
}  // namespace pelmorant
