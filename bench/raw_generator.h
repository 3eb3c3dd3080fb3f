// Synthetic measurement files for benchmarks, shaped as field software
// writes them.
//
// GNSS: a job header with the equipment and correction-source comments, then
// network RTK points as SurvCE records them: the GPS position, the store
// record wrapped in a comment, the GPS time, the averaging statistics of the
// readings (minimum, maximum, mean and deviation lines, RMS and DOP
// averages, satellites), the one-line statistics, date and time; a rod
// height now and then, a base change every 250 points and a deleted point
// every 1,000. About 24 lines a point.
//
// Total station: setups with their instrument height after the station,
// a backsight to a known point and runs of side shots with codes, rod height
// changes and time stamps.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace pelmorant::bench {

// Decimal degrees as the packed D.MMSSsssss of the LA and LN fields.
inline std::string PackedDegrees(double deg) {
  const bool negative = deg < 0;
  deg = std::fabs(deg);
  const int d = static_cast<int>(deg);
  const double m = (deg - d) * 60;
  const int mi = static_cast<int>(m);
  const double s = (m - mi) * 60;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%d.%02d%010.7f", negative ? "-" : "", d, mi, s);
  std::string text = buf;
  text.erase(text.find('.', text.find('.') + 1), 1);  // the seconds' point goes
  return text;
}

// Appends lines to `lines` through a printf-like call.
class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}
  template <typename... Args>
  void operator()(const char* format, Args... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, args...);
    lines_.emplace_back(buf);
  }

 private:
  std::vector<std::string>& lines_;
};

// About `lineCount` lines of a network RTK job.
inline std::vector<std::string> MakeGnssJob(std::size_t lineCount) {
  std::vector<std::string> lines;
  lines.reserve(lineCount + 64);
  LineWriter add(lines);
  add("JB,NMWARSZAWA_MAPA,DT03-16-2026,TM08:00:00");
  add("MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0");
  add("--SurvCE Version 6.09");
  add("--CRD: Alphanumeric");
  add("--User Defined: POLAND/PL-2000/7");
  add("--Equipment:   Trimble R10, SN:5415K00123, FW:6.12");
  add("--Geoid Separation File: \\Geoids\\PL-geoid2021.gsf");
  add("--RTK Method: RTCM V3.2, Device: Internal GSM, Network: NAWGEO_VRS_3_1");
  add("--Antenna Type: [TRMR10          NONE],L164.0,L262.0,--Trimble R10 Internal");
  add("--Entered Rover HR: 1.8000 m, Vertical");
  add("LS,HR1.8640");
  for (std::size_t i = 0; lines.size() < lineCount; ++i) {
    if (i % 250 == 0) {
      const double baseLat = 52.1 + 0.01 * static_cast<double>(i / 250 % 40);
      add("BP,PNVRS_%zu,LA%s,LN%s,EL142.3210,AG0.0000,PA0.0000,ATAPC,SRROVER,--", i / 250,
          PackedDegrees(baseLat).c_str(), PackedDegrees(20.95).c_str());
    }
    if (i % 97 == 96) {
      add("--Entered Rover HR: %.4f m, Vertical", 1.8 + 0.1 * static_cast<double>(i % 3));
      add("LS,HR%.4f", 1.864 + 0.1 * static_cast<double>(i % 3));
    }
    const double lat = 52.2 + 1e-6 * static_cast<double>(i % 100000);
    const double lon = 21.0 + 1.3e-6 * static_cast<double>(i % 70000);
    const double x = 5785000 + 0.111 * static_cast<double>(i % 100000);
    const double y = 7500000 + 0.089 * static_cast<double>(i % 70000);
    const double h = 101.0 + std::fmod(static_cast<double>(i) * 0.37, 9.0);
    const double ellipsoidal = h + 33.21 + 1.8;
    const std::size_t second = 30000 + 65 * i;
    const char* code = (i % 5 == 0) ? "KRAW" : (i % 5 == 1) ? "SLUP" : (i % 5 == 2) ? "PKT" : "OS";
    add("GPS,PN%zu,LA%s,LN%s,EL%.6f,--%s", i + 1, PackedDegrees(lat).c_str(),
        PackedDegrees(lon).c_str(), ellipsoidal, code);
    add("--GS,PN%zu,N %.4f,E %.4f,EL%.4f,--%s", i + 1, x, y, h, code);
    add("--GT,PN%zu,SW2410,ST%zu000,EW2410,ET%zu500", i + 1, second, second + 9);
    add("--Valid Readings: 10 of 10");
    add("--Fixed Readings: 10 of 10");
    add("--Nor Min: %.4f  Max: %.4f", x - 0.0021, x + 0.0024);
    add("--Eas Min: %.4f  Max: %.4f", y - 0.0018, y + 0.0027);
    add("--Elv Min: %.4f  Max: %.4f", h - 0.0039, h + 0.0037);
    add("--Nor Avg: %.4f  SD: 0.0012", x);
    add("--Eas Avg: %.4f  SD: 0.0017", y);
    add("--Elv Avg: %.4f  SD: 0.0023", h);
    add("--HRMS Avg: 0.0%03zu SD: 0.0001 Min: 0.0057 Max: 0.0060", 58 + i % 20);
    add("--VRMS Avg: 0.0%03zu SD: 0.0002 Min: 0.0108 Max: 0.0116", 112 + i % 30);
    add("--HDOP Avg: 0.5179  Min: 0.5179 Max: 0.5179");
    add("--VDOP Avg: 0.6908 Min: 0.6905 Max: 0.6911");
    add("--PDOP Avg: 0.8633 Min: 0.8631 Max: 0.8636");
    add("--AGE Avg: 1.1000 Min: 1.0000 Max: 2.0000");
    add("--Number of Satellites Avg: %zu Min: 24 Max: 27", 24 + i % 4);
    add("--HRMS:0.006, VRMS:0.011, STATUS:FIXED, SATS:%zu, AGE:1.0, PDOP:0.864, HDOP:0.518, "
        "VDOP:0.691, TDOP:0.454, GDOP:0.975",
        24 + i % 4);
    add("--DT03-16-2026");
    add("--TM%02zu:%02zu:%02zu", 8 + second / 3600 % 10, second / 60 % 60, second % 60);
    if (i % 1000 == 999) add("DP,PN%zu", i - 500);
  }
  return lines;
}

// About `lineCount` lines of a total-station job in grads.
inline std::vector<std::string> MakeTotalStationJob(std::size_t lineCount) {
  std::vector<std::string> lines;
  lines.reserve(lineCount + 64);
  LineWriter add(lines);
  add("JB,NMOSNOWA_TACHIMETR,DT03-16-2026,TM08:00:00");
  add("--SurvCE Version 6.09");
  add("--Equipment: Leica TPS Series");
  add("SP,PN9001,N 5785000.0000,E 7500000.0000,EL100.0000,--OSNOWA");
  add("SP,PN9002,N 5785150.0000,E 7500080.0000,EL101.5000,--OSNOWA");
  for (std::size_t station = 0; lines.size() < lineCount; ++station) {
    const double sx = 5785000 + 3.0 * static_cast<double>(station % 200);
    const double sy = 7500000 + 2.0 * static_cast<double>(station % 300);
    add("SP,PN%zu,N %.4f,E %.4f,EL%.4f,--STANOWISKO", 10000 + station, sx, sy, 100.25);
    add("OC,OP%zu,N %.5f,E %.5f,EL100.250,--STANOWISKO", 10000 + station, sx, sy);
    add("LS,HI1.%03zu,HR1.800", 500 + station % 100);
    add("BK,OP%zu,BP9001,BS,BC0.0000", 10000 + station);
    add("SS,OP%zu,FP9001,AR0.0000,ZE100.1500,SD%.3f,--OSNOWA", 10000 + station,
        std::hypot(sx - 5785000, sy - 7500000) + 0.5);
    for (std::size_t shot = 0; shot < 40 && lines.size() < lineCount; ++shot) {
      if (shot % 10 == 9) add("LS,HR%.3f", 1.5 + 0.1 * static_cast<double>(shot % 4));
      const double angle = 7.1234 * static_cast<double>(shot) + 0.0313 * static_cast<double>(station);
      add("SS,OP%zu,FP%zu,AR%.4f,ZE%.4f,SD%.3f,--%s", 10000 + station, station * 100 + shot + 1,
          std::fmod(angle, 400.0), 99.5 + 0.01 * static_cast<double>(shot % 50),
          12.0 + 0.75 * static_cast<double>(shot), shot % 3 ? "BUD" : "KRAW");
      add("--DT03-16-2026");
      add("--TM%02zu:%02zu:%02zu", 8 + station / 60 % 10, station % 60, shot % 60);
    }
  }
  return lines;
}

}  // namespace pelmorant::bench
