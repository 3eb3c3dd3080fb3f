#include "report/lists.h"

#include "lang/lang.h"
#include "report/report_run.h"

namespace pelmorant {

StringList CoordinateList(const ReportRun& run) {
  const bool withErrors = run.opt.CheckBoxPtLstRMS;
  StringList lines;
  lines.emplace_back();
  lines.push_back(ReportRun::TableStart() +
                  ReportRun::Row(ReportRun::Cell(Msg("msgNr", "Nr"), 13) + run.HeaderXYH() +
                                 (withErrors ? run.HeaderAccuracy() : std::string()) +
                                 ReportRun::Cell(Msg("msgCode", "Kod"), 0)));
  for (const auto& p : run.report.MeasuredPoints) {
    const bool hasHeight = HasValue(p.h);
    std::string row = ReportRun::Cell(p.name, 13) +
                      ReportRun::Cell(FloatToFixed(p.x, run.DecimalsXY()), run.DecimalsXY() + 10) +
                      ReportRun::Cell(FloatToFixed(p.y, run.DecimalsXY()), run.DecimalsXY() + 10) +
                      ReportRun::Cell(hasHeight ? FloatToFixed(p.h, run.DecimalsH()) : "",
                                      run.DecimalsH() + 6);
    if (withErrors)
      row += ReportRun::Cell(FloatToFixed(p.mp, 3), 7) +
             ReportRun::Cell(hasHeight ? FloatToFixed(p.mh, 3) : "", 7);
    row += ReportRun::Cell(p.code, 0);
    lines.push_back(ReportRun::Row(std::move(row)));
  }
  return lines;
}

}  // namespace pelmorant
