// Localization (control) points and adjusted coordinates.
//
// A control point of a localization is written by the field program as a CT
// record (name, dimension, residuals) followed by an RP record (grid
// coordinates); the GNSS measurement of the point stands in the EP and GQ
// records before them. GR and AP records carry adjusted coordinates.
#pragma once

#include <string>

namespace pelmorant {

class ReportRun;

struct ControlState {
  // 2 while the control-point summary table is being collected in
  // CtrlPointLines, 0 otherwise (also reset by the flush of the adjustment
  // sections).
  int tableState = 0;
  std::string ctName;        // PN of the last CT record
  std::string ctDimension;   // "0D" ... "3D" of its DM; emptied after each RP
  std::string ctHorizontal;  // RH of the last CT record, metres (text)
  std::string ctVertical;    // RV of the last CT record; empty when above 1e8
};

// "0D" for 1, "1D" for 2, "2D" for 3, "3D" for 4 and 5; empty otherwise.
std::string ControlDimensionName(const std::string& dmField);

void HandleControlPoint(ReportRun& run);         // CT
void HandleControlMeasurement(ReportRun& run);   // RP
void HandleAdjustedCoordinates(ReportRun& run);  // GR, AP

}  // namespace pelmorant
