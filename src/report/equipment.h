// Receiver, antenna, antenna height and the correction source named in
// comment lines.
#pragma once

#include <string_view>

namespace pelmorant {

class ReportRun;

void HandleRawAntennaHeight(ReportRun& run);  // RX
void HandleEquipment(ReportRun& run);         // EQ
void HandleAntennaHeight(ReportRun& run);     // AH
void HandleRodHeight(ReportRun& run);         // LS without an HI field
void HandleComment(ReportRun& run);           // "--" equipment and source comments

// A new antenna height: ignored unless it is a number that differs from the
// current one. Sets the no-height flag for the 99 marker and, with the
// antenna height column off, leaves a pending antenna height line.
void SetAntennaHeight(ReportRun& run, std::string_view text);

// Writes the pending antenna height line, if any, in a section of its own.
void WritePendingAntennaLine(ReportRun& run);

}  // namespace pelmorant
