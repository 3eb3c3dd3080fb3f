// Localization side files beside the RAW file (.crd, .sys, .inf, .loc).
#pragma once

namespace pelmorant {

class ReportRun;

struct SideFileState {};

void ResetSideFiles(ReportRun& run);
// Reads the side files and writes the localization report.
void ReadSideFiles(ReportRun& run);
// Releases what the report body read.
void ReleaseSideFiles(ReportRun& run);

}  // namespace pelmorant
