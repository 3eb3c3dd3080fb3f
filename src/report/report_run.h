// One report run: the template loop, the report body and the record loop.
// The run owns the writer's layout, the record cursor and every section;
// the sections see the run through a narrow context and the sections they
// work with.
#pragma once

#include <string>
#include <vector>

#include "core/text.h"
#include "geodesy/geodesy.h"
#include "report/base_stations.h"
#include "report/computations.h"
#include "report/control_points.h"
#include "report/equipment.h"
#include "report/gnss_points.h"
#include "report/gps_raw_report.h"
#include "report/job_sections.h"
#include "report/normalization.h"
#include "report/record_fields.h"
#include "report/run_context.h"
#include "report/side_files.h"
#include "report/total_station.h"

namespace pelmorant {

class ReportRun {
 public:
  ReportRun(TGpsRawReport& report, const TextLines& lines, const ReportOptions& options,
            const ReportEnvironment& environment, ReportWriter& writer);

  // The whole run: template rules, template loop, the late template lines.
  RunSummary Execute(const StringList& templateLines);

 private:
  void RunTemplate(const StringList& templateLines);
  void FillLateLine(std::size_t id);
  void ReportBody();
  void RecordLoop();
  void Dispatch();
  bool IsIgnoredComment(std::string_view line) const;

  TGpsRawReport& report_;
  RunInput input_;
  TextMarkers markers_;
  ZoneOffsets zone_;
  RecordCursor cursor_;
  SourceFlags flags_;
  FieldReader fields_;
  Layout layout_;
  Geodesy geo_;
  PointLists points_;
  SurveyOutline outline_;
  RunContext ctx_;

  JobSections job_;
  RecordFields record_;
  Equipment equipment_;
  BaseStations base_;
  LineNormalizer normalizer_;
  SideFiles side_;
  GnssPoints gnss_;
  TotalStation station_;
  Computations computations_;
  ControlPoints control_;

  std::size_t recordCount_ = 0;  // lines of a known record code
  std::optional<PointReadReport> attachedFileReport_;
  std::string reportDate_;  // today, short date form
  std::string fileDate_;    // last write of the measurement file, short date form
  // Template lines that wait for the end of the run.
  std::vector<std::string> lateLines_;
};

}  // namespace pelmorant
