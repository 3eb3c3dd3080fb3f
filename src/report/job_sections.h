// The job and coordinate-system sections: job, ellipsoid, projection, datum
// transformation, horizontal and vertical adjustment, coordinate system.
#pragma once

#include <string_view>

namespace pelmorant {

class ReportRun;

void HandleJob(ReportRun& run);                   // JB
void HandleEllipsoid(ReportRun& run);             // ES
void HandleProjection(ReportRun& run);            // PJ
void HandleDatumTransformation(ReportRun& run);   // DT
void HandleHorizontalAdjustment(ReportRun& run);  // HA
void HandleVerticalAdjustment(ReportRun& run);    // VA
void HandleCoordinateSystem(ReportRun& run);      // CS

// The date line: written when the date differs from the last one shown;
// with CheckBoxDate on only the first date of a run gets a line of its own.
void WriteDateLine(ReportRun& run, std::string_view date);

}  // namespace pelmorant
