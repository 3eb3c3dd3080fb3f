// Synthetic RAW files for benchmarks: a job header, then GNSS points in the
// SurvCE form (position, store, GPS time and statistics comments), with a
// base-station change every 200 points and a deleted point now and then.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace pelmorant::bench {

inline std::string PackedDegrees(double deg) {
  const int d = static_cast<int>(deg);
  const double m = (deg - d) * 60;
  const int mi = static_cast<int>(m);
  const double s = (m - mi) * 60;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%d.%02d%010.7f", d, mi, s);
  std::string text = buf;
  text.erase(text.find('.', text.find('.') + 1), 1);  // drop the seconds' point
  return text;
}

// About `lineCount` lines (a point takes 7 lines).
inline std::vector<std::string> MakeRawLines(std::size_t lineCount) {
  std::vector<std::string> lines;
  lines.reserve(lineCount + 16);
  lines.push_back("JB,NMBENCH,DT03-16-2026,TM08:00:00");
  lines.push_back("--SurvCE Version 6.09");
  lines.push_back("--Equipment:   Trimble R10, SN:5415K00123");
  lines.push_back("--Antenna Type: [TRMR10 NONE],L164.0,L262.0");
  lines.push_back("--RTK Method: RTCM V3.2, Network: NAWGEO_VRS_3_1");
  lines.push_back("ES,EMGRS80");
  lines.push_back("PJ,TP2062,LA0.0000,LN21.0000,N 0.000,E 7500000.000,SC0.999923");
  lines.push_back("CS,ZGPL-2000,ZN7");
  char buf[256];
  for (std::size_t i = 0; lines.size() < lineCount; ++i) {
    if (i % 200 == 0) {
      const double lat = 52.2 + 0.01 * static_cast<double>(i / 200 % 50);
      std::snprintf(buf, sizeof buf, "BP,PNBASE%zu,LA%s,LN%s,EL150.0000,AG0,PA0,ATAPC,SRROVER", i / 200,
                    PackedDegrees(lat).c_str(), PackedDegrees(21.01).c_str());
      lines.emplace_back(buf);
      lines.emplace_back("LS,HR2.0640");
    }
    const double lat = 52.2 + 1e-6 * static_cast<double>(i % 100000);
    const double lon = 21.0 + 1e-6 * static_cast<double>(i % 70000);
    const double x = 5785000 + 0.111 * static_cast<double>(i % 100000);
    const double y = 7500000 + 0.068 * static_cast<double>(i % 70000);
    std::snprintf(buf, sizeof buf, "GPS,PN%zu,LA%s,LN%s,EL%.6f,--PKT", i, PackedDegrees(lat).c_str(),
                  PackedDegrees(lon).c_str(), 152.0 + std::fmod(static_cast<double>(i), 7.0));
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "--GS,PN%zu,N %.4f,E %.4f,EL%.4f,--PKT", i, x, y,
                  116.0 + std::fmod(static_cast<double>(i), 7.0));
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "--GT,PN%zu,SW2410,ST%zu,EW2410,ET%zu", i, 100000 + i, 100000 + i);
    lines.emplace_back(buf);
    lines.emplace_back(
        "--HRMS:0.012, VRMS:0.018, STATUS:FIXED, SATS:21, AGE:1.0, PDOP:1.350, HDOP:0.702");
    lines.emplace_back("--DT03-16-2026");
    lines.emplace_back("--TM08:52:10");
    if (i % 1000 == 999) {
      std::snprintf(buf, sizeof buf, "DP,PN%zu", i - 500);
      lines.emplace_back(buf);
    } else {
      lines.emplace_back("--Store point");
    }
  }
  return lines;
}

}  // namespace pelmorant::bench
