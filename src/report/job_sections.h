// The job and coordinate-system sections: job, date, ellipsoid, projection,
// datum transformation, horizontal and vertical adjustment, coordinate
// system. A section is written when its record differs from the one shown
// last in the run.
#pragma once

#include <string>
#include <string_view>

namespace pelmorant {

class ControlPoints;
struct RunContext;

class JobSections {
 public:
  JobSections(RunContext& ctx, ControlPoints& control) : ctx_(ctx), control_(control) {}

  // At the start of a report body: the datum is WGS84 until a DT record
  // says otherwise.
  void StartBody() { isWgs84Datum_ = true; }

  void OnJob();                   // JB
  void OnEllipsoid();             // ES
  void OnProjection();            // PJ
  void OnDatumTransformation();   // DT
  void OnHorizontalAdjustment();  // HA
  void OnVerticalAdjustment();    // VA
  void OnCoordinateSystem();      // CS

  // The dispatch takes these records only when they differ from the last
  // one of their kind.
  bool IsNewProjection(std::string_view line) const { return line != lastPjLine_; }
  bool IsNewDatum(std::string_view line) const { return line != lastDtLine_; }
  bool IsNewHorizontalAdjustment(std::string_view line) const { return line != lastHaLine_; }
  bool IsNewVerticalAdjustment(std::string_view line) const { return line != lastVaLine_; }
  bool IsNewCoordinateSystem(std::string_view line) const { return line != lastCsLine_; }

  // The date line: written when the date differs from the last one shown;
  // with the date column on only the first date of a run gets a line.
  void WriteDateLine(std::string_view date);
  const std::string& LastDateLine() const { return lastDateLine_; }

  // False once a DT record names a transformation other than WGS84.
  bool IsWgs84Datum() const { return isWgs84Datum_; }

 private:
  RunContext& ctx_;
  ControlPoints& control_;
  bool isWgs84Datum_ = true;
  std::string lastJobName_;
  std::string lastJobDate_;
  std::string lastDateLine_;
  std::string lastEllipsoid_;
  std::string lastPjLine_;
  std::string lastDtLine_;
  std::string lastHaLine_;
  std::string lastVaLine_;
  std::string lastCsLine_;
};

}  // namespace pelmorant
