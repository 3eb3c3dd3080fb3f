/*
 * Tests TMeasData, which reads the lines of a job file and writes them out as RAW records. A
 * TMeasData is built with a function that gives the UTC offset in minutes. ReadJobLines then
 * gathers the points with their GPS and QTY lines, and WriteRawRecords writes the records; Convert
 * runs these three steps in that order. Points and FindJobPoint show what was read.
 */
#include "raw/vx_meas_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "raw/record.h"

namespace pelmorant {
namespace {

// Central European summer time: local time is UTC + 2 h.
int SummerOffset(DateTime) { return -120; }

// Builds a new TMeasData on each call, so no state carries over from one case to the next.
StringList Convert(const StringList& job) {
  TMeasData data(SummerOffset);
  data.ReadJobLines(job, "job.raw");
  StringList raw;
  data.WriteRawRecords(raw);
  return raw;
}

StringList WithCode(const StringList& raw, const std::string& code) {
  StringList out;
  for (const auto& line : raw) {
    if (RecordCode(line) == code) out.push_back(line);
  }
  return out;
}

// π/4 radians: 45 degrees.
const StringList kJob = {
    "JOB,NMsite.gfd,DT2019-05-23,VR1",
    "LCS,NMPL-2000/7",
    "GED,NMPL-geoid-2011",
    "PNT,NMB1,CDbase,NO1.0,ET2.0,EL3.0,LT0.7853981633974483,LN0.7853981633974483,HT150.1234,TPGPS_BASE",
    "PNT,NMP1,CDkp,NO5765000.1234,ET7500000.5,EL101.2,LT0.7853981633974483,LN0.7853981633974483,HT140.5,"
    "TPGPS_POINT",
    "GPS,PTP1,BSB1,DT2019-05-23,US08:20:30.000,AH1.8",
    "QTY,EP5,GP8,GS6,BD2,PD1.6,PH0.012,PV0.02,FQRTK Fixed",
    "PNT,NMS1,CDmur,NO10,ET20,EL30,TPSTAKE",
};

// 08:20:30 becomes 10:20:30 with the +2 h offset. SV16 is GP8 + GS6 + BD2, PH and PV become RH and
// RV, and RTK Fixed gives GM10. The .gfd is dropped from the job name, and the stake point gets an
// SP record with no measurement records.
TEST(TMeasData, WritesTheJobAsRawRecords) {
  const StringList expected = {
      "JB,NMsite,DT05-23-2019",
      "CS,CO3,ZGPolska,ZNPL-2000/7,DNWGS84",
      "VA,PV3,GNPL-geoid-2011",
      "RG,BT10:20:30",
      "BP,PNB1,LA45.0000000000000,LN45.0000000000000,HT150.123,SG0",
      "AH,DCROVER,MA1.8000",
      "EP,TM10:20:30,LA45.0000000000000,LN45.0000000000000,HT140.500,RH0.012000,RV0.020000,DH,DV,GM10,CL1",
      "GQ,DCROVER,SV16,PD1.600000,NE5",
      "GS,PNP1,N 5765000.123,E 7500000.500,EL101.200,--kp",
      "SP,PNS1,N 10.000,E 20.000,EL30.000,--mur",
  };
  EXPECT_EQ(Convert(kJob), expected);
}

// P1 and P2 name a base that is not in the job, so they get no base records. P3's base B2 is
// written once, together with RG, and P4 on the same base gets none. AH is written only when the
// antenna height changes, so P2's repeated 1.5 adds no record.
TEST(TMeasData, BaseRecordsOnlyWhenTheBaseChangesAndIsKnown) {
  StringList job = {"JOB,NMj,DT2019-05-23"};
  const auto point = [&job](const std::string& name, const std::string& base, const std::string& ah) {
    job.push_back("PNT,NM" + name + ",TPGPS_POINT");
    job.push_back("GPS,PT" + name + ",BS" + base + ",DT2019-05-23,US08:00:00,AH" + ah);
  };
  job.push_back("PNT,NMB2,LT0.5,LN0.3,TPGPS_BASE");
  point("P1", "B1", "1.5");  // no such base
  point("P2", "B1", "1.5");
  point("P3", "B2", "2.0");
  point("P4", "B2", "1.5");
  const StringList raw = Convert(job);
  EXPECT_EQ(WithCode(raw, "RG"), StringList{"RG,BT10:00:00"});
  ASSERT_EQ(WithCode(raw, "BP").size(), 1u);
  EXPECT_TRUE(StartsWith(WithCode(raw, "BP")[0], "BP,PNB2,"));
  EXPECT_EQ(WithCode(raw, "AH"), (StringList{"AH,DCROVER,MA1.5000", "AH,DCROVER,MA2.0000", "AH,DCROVER,MA1.5000"}));
  // The base record comes right before the first point that uses it.
  const auto at = [&raw](const std::string& line) { return std::find(raw.begin(), raw.end(), line) - raw.begin(); };
  // RG is followed by BP and then by P3's AH, so the base records lead straight into the point.
  EXPECT_EQ(at("RG,BT10:00:00") + 2, at("AH,DCROVER,MA2.0000"));
}

TEST(TMeasData, PointWithoutMeasurementLinesAndLongNames) {
  const StringList raw = Convert({"JOB,NMj,DT2019-05-23",
                                  "PNT,NMABCDEFGHIJKLMNOPQRSTUVWXY,CDcode-of-fifteen,TPGPS_POINT",
                                  "PNT,NMŁąkaŁąkaŁąkaŁąkaŁąkaŁąka,TPGPS_POINT",
                                  "GPS,PTŁąkaŁąkaŁąkaŁąkaŁąkaŁąka,DT2019-01-10,US23:30:00,AH2",
                                  "QTY,EP3,GP4"});
  // A point with no GPS line still gets AH, EP and GQ records, all zero. Names are cut to 20
  // characters, with each Ł or ą counted as one, and codes to 10, so code-of-fifteen becomes
  // code-of-fi. 23:30 on 2019-01-10 plus 2 h gives 01:30.
  const StringList expected = {
      "JB,NMj,DT05-23-2019",
      "CS,CO3,ZGPolska,ZN,DNWGS84",
      "VA,PV3,GN",
      "AH,DCROVER,MA0.0000",
      "EP,TM00:00:00,LA0.0000000000000,LN0.0000000000000,HT0.000,RH0.000000,RV0.000000,DH,DV,GM0,CL1",
      "GQ,DCROVER,SV0,PD0.000000,NE0",
      "GS,PNABCDEFGHIJKLMNOPQRST,N 0.000,E 0.000,EL0.000,--code-of-fi",
      // The long name is cut to 20 characters and its GPS line still finds it.
      "AH,DCROVER,MA2.0000",
      "EP,TM01:30:00,LA0.0000000000000,LN0.0000000000000,HT0.000,RH0.000000,RV0.000000,DH,DV,GM0,CL1",
      "GQ,DCROVER,SV4,PD0.000000,NE3",
      "GS,PNŁąkaŁąkaŁąkaŁąkaŁąka,N 0.000,E 0.000,EL0.000,--",
  };
  EXPECT_EQ(raw, expected);
}

// QTY and GPS lines without a matching measured point change nothing. The first QTY and the GPS
// line for X come before any point. The QTY after the GPS line for nobody leaves P1 at 5 epochs,
// and P2, a base, takes neither its GPS line nor EP8.
TEST(TMeasData, LinesThatCompleteNoPoint) {
  TMeasData data(SummerOffset);
  data.ReadJobLines({"QTY,EP9,GP9", "GPS,PTX,DT2019-05-23,US08:00:00", "PNT,NMP1,TPGPS_POINT", "QTY,EP5",
                     "GPS,PTnobody,DT2019-05-23,US08:00:00", "QTY,EP7", "PNT,NMP2,TPGPS_BASE",
                     "GPS,PTP2,DT2019-05-23,US08:00:00", "QTY,EP8"},
                    "job.raw");
  ASSERT_EQ(data.Points().size(), 2u);
  EXPECT_EQ(data.Points()[0].epochs, 5);
  // A GPS line names a measured point only, so the base keeps no time.
  EXPECT_EQ(data.Points()[1].time, 0.0);
  EXPECT_EQ(data.Points()[1].epochs, 0);
  // Lookup needs the exact name, so p1 finds nothing; kJobPointMeasured skips bases.
  EXPECT_EQ(data.FindJobPoint("P2", kJobPointAnyKind), &data.Points()[1]);
  EXPECT_EQ(data.FindJobPoint("P2", kJobPointMeasured), nullptr);
  EXPECT_EQ(data.FindJobPoint("p1", kJobPointAnyKind), nullptr);
}

// The repeated name gives a second point, and each one keeps its own epochs and time.
TEST(TMeasData, PointMeasuredTwiceKeepsBothMeasurements) {
  const StringList raw = Convert({"JOB,NMj,DT2019-05-23",
                                  "PNT,NMP1,TPGPS_POINT",
                                  "GPS,PTP1,DT2019-05-23,US08:00:00,AH1.5",
                                  "QTY,EP5",
                                  "PNT,NMP1,TPGPS_POINT",
                                  "GPS,PTP1,DT2019-05-23,US09:00:00,AH1.5",
                                  "QTY,EP7"});
  const StringList epochs = WithCode(raw, "GQ");
  EXPECT_EQ(epochs, (StringList{"GQ,DCROVER,SV0,PD0.000000,NE5", "GQ,DCROVER,SV0,PD0.000000,NE7"}));
  const StringList times = WithCode(raw, "EP");
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(RecordField(times[0], "TM"), "10:00:00");
  EXPECT_EQ(RecordField(times[1], "TM"), "11:00:00");
}

TEST(TMeasData, InvalidMeasurementTimeEndsTheReading) {
  // Every one of these lines is invalid: there is no 29 February in 2019, hour 24 does not exist,
  // the hour has one digit, the date uses slashes, or there is no date at all.
  for (const char* gps : {"GPS,PTP1,DT2019-02-29,US08:00:00", "GPS,PTP1,DT2019-05-23,US24:00:00",
                          "GPS,PTP1,DT2019-05-23,US8:00:00", "GPS,PTP1,DT2019/5/23,US08:00:00",
                          "GPS,PTP1,US08:00:00"}) {
    TMeasData data(SummerOffset);
    try {
      data.ReadJobLines({"JOB,NMj", "PNT,NMP1,TPGPS_POINT", gps}, "job.raw");
      ADD_FAILURE() << gps;
    } catch (const std::runtime_error& e) {
      // The message names the file and the 1-based number of the GPS line.
      EXPECT_NE(std::string(e.what()).find("job.raw, line 3"), std::string::npos) << e.what();
    }
  }
}

TEST(TMeasData, JobDateShorterThanItsForm) {
  // a.gfd.gfd comes out as a, a date as short as DT2019 is written as --2019, and an empty job
  // still writes a JB record with empty fields.
  EXPECT_EQ(Convert({"JOB,NMa.gfd.gfd,DT2019"})[0], "JB,NMa,DT--2019");
  EXPECT_EQ(Convert({})[0], "JB,NM,DT--");
}

}  // namespace
}  // namespace pelmorant
