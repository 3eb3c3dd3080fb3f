// Point computations, offsets and points of known coordinates.
#pragma once

namespace pelmorant {

class ReportRun;

struct ComputationState {};

void HandleOffset(ReportRun& run);              // OF
void HandleStoredPoint(ReportRun& run);         // SP
void HandleKnownPoint(ReportRun& run);          // DE
void HandleComputationComment(ReportRun& run);  // "--" computation notes

}  // namespace pelmorant
