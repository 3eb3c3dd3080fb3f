// Point computations (intersections, offsets, points on a line), the GNSS
// offset computations and the points of known coordinates.
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

class BaseStations;
class Equipment;
class JobSections;
class RecordFields;
struct RunContext;

// Kinds of computed point, told by the comment lines around an SP record.
enum class ComputationKind {
  kNone,                      // a plain stored point: a point of known coordinates
  kResection,                 // "--Trilateration: " before it
  kTwoDistanceIntersection,   // "--OTWODIST, " after it
  kPointOnLine,               // "--OLINE, " after it
  kRightAngleOffset,          // "--OrthogonalMetodOffset: " before it
  kLineIntersection,          // "--LineIntersectionOffset: " before it
};

// The kind of an SP record from the lines before and after it.
ComputationKind ComputationKindOf(std::string_view prevLine, std::string_view nextLine);
// The comment describing a computation rewritten in the report's words
// ("PN12 HD25.000 Right" -> "Nr=12 Odl.=25. Prawo").
std::string MeasurementDataText(ComputationKind kind, std::string_view prevLine,
                                std::string_view nextLine);

class Computations {
 public:
  Computations(RunContext& ctx, RecordFields& record, BaseStations& base, Equipment& equipment,
               JobSections& job)
      : ctx_(ctx), record_(record), base_(base), equipment_(equipment), job_(job) {}

  void OnOffset();       // OF
  void OnStoredPoint();  // SP
  void OnKnownPoint();   // DE
  // A comment line: the method, the auxiliary points and the adjustments of
  // a GNSS offset computation.
  void OnComment();
  // The comment line holds something for this section.
  bool ReadsComment(std::string_view line) const;

 private:
  void WriteOffsetMethod(std::string_view line);
  void WriteAssistPoint(std::string_view line);
  void WriteAdjustments(std::string_view line);
  void WriteComputedPoint(ComputationKind kind);

  RunContext& ctx_;
  RecordFields& record_;
  BaseStations& base_;
  Equipment& equipment_;
  JobSections& job_;
};

}  // namespace pelmorant
