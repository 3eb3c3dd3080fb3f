// Localization (control) points and adjusted coordinates.
//
// A control point of a localization is written by the field program as a CT
// record (name, dimension, residuals) followed by an RP record (grid
// coordinates); the GNSS measurement of the point stands in the EP and GQ
// records before them. GR and AP records carry adjusted coordinates.
#pragma once

#include <string>

#include "report/report_writer.h"

namespace pelmorant {

class Equipment;
class JobSections;
class LineNormalizer;
class RecordFields;
struct RunContext;

// "0D" for 1, "1D" for 2, "2D" for 3, "3D" for 4 and 5; empty otherwise.
std::string ControlDimensionName(std::string_view dmField);

class ControlPoints {
 public:
  ControlPoints(RunContext& ctx, RecordFields& record, JobSections& job, Equipment& equipment,
                LineNormalizer& normalizer)
      : ctx_(ctx), record_(record), job_(job), equipment_(equipment), normalizer_(normalizer) {}

  // At the start of a report body: no summary being collected.
  void StartBody();

  void OnControlPoint();         // CT
  void OnControlMeasurement();   // RP
  void OnAdjustedCoordinates();  // GR, AP

  // The summary table of the control points waits until an adjustment
  // record comes; it is written before the adjustment section.
  void FlushSummary();

 private:
  void CompleteMeasurement();
  void LookBackForMeasurement();
  void WriteMeasurementHeader();
  void WriteMeasurementRow();
  bool ShowsBLH() const;
  bool ShowsXYZ() const;

  RunContext& ctx_;
  RecordFields& record_;
  JobSections& job_;
  Equipment& equipment_;
  LineNormalizer& normalizer_;

  // True while the summary table is being collected.
  bool collecting_ = false;
  RecordedOutput summary_;
  std::string ctName_;        // PN of the last CT record
  std::string ctDimension_;   // "0D" ... "3D" of its DM; emptied after each RP
  std::string ctHorizontal_;  // RH of the last CT record, metres (text)
  std::string ctVertical_;    // RV of the last CT record; empty when above 1e8
};

}  // namespace pelmorant
