// Localization (control) points and adjusted coordinates.
#pragma once

namespace pelmorant {

class ReportRun;

struct ControlState {
  int tableState = 0;  // the control-point table buffered in CtrlPointLines
};

void HandleControlPoint(ReportRun& run);         // CT
void HandleControlMeasurement(ReportRun& run);   // RP
void HandleAdjustedCoordinates(ReportRun& run);  // GR, AP

}  // namespace pelmorant
