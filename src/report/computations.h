// Point computations, offsets and points of known coordinates.
#pragma once

#include <string>

namespace pelmorant {

class ReportRun;

// Kinds of computed point, told by the comment lines around an SP record.
enum class ComputationKind {
  kNone,                      // a plain stored point: a point of known coordinates
  kResection,                 // "--Trilateration: " before it
  kTwoDistanceIntersection,   // "--OTWODIST, " after it
  kPointOnLine,               // "--OLINE, " after it
  kRightAngleOffset,          // "--OrthogonalMetodOffset: " before it
  kLineIntersection,          // "--LineIntersectionOffset: " before it
};

struct ComputationState {};

void HandleOffset(ReportRun& run);              // OF
void HandleStoredPoint(ReportRun& run);         // SP
void HandleKnownPoint(ReportRun& run);          // DE
void HandleComputationComment(ReportRun& run);  // "--" computation notes

// The kind of the SP record at run.Line, from run.PrevLine and run.NextLine.
ComputationKind ComputationKindOf(const ReportRun& run);
// The comment describing a computation rewritten in the report's words
// ("PN12 HD25.000 Right" → "Nr=12 Odl.=25. Prawo").
std::string MeasurementDataText(const ReportRun& run, ComputationKind kind);

}  // namespace pelmorant
