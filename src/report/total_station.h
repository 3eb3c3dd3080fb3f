// Total-station setups, backsights and side shots.
#pragma once

namespace pelmorant {

class ReportRun;

struct StationState {};

void HandleStationSetup(ReportRun& run);       // OC
void HandleBacksight(ReportRun& run);          // BK
void HandleSideShot(ReportRun& run);           // SS
void HandleInstrumentHeights(ReportRun& run);  // LS with an HI field

}  // namespace pelmorant
