#include "report/gps_raw_report.h"

#include "report/report_run.h"

namespace pelmorant {

TGpsRawReport::TGpsRawReport(const ReportOptions& options, const ReportEnvironment& environment)
    : options_(options), environment_(environment) {
  PointTable.SetGeoTableType(gttMemory);
  PointTable.SetActive(true);
}

void TGpsRawReport::GenerateReport() { ReportRun(*this).Execute(); }

}  // namespace pelmorant
