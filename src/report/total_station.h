// Total-station setups, backsights, side shots and the foresight readings
// of angle sets.
//
// Angles of the records are in the unit the last mode record (MO) gave:
// degrees written as packed DDD.MMSS (AU0: the digits after the point are
// minutes and seconds) or grads (AU1, and every file without a mode record).
// Azimuths run from the +x (north) axis towards +y (east). Lengths, heights
// and coordinates are in the file's length unit (UN of the mode record,
// metres without one) and are never converted: the geometry is consistent in
// that unit, and the station section names it when it is not the metre.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmorant {

class Equipment;
class ReportWriter;
struct RunContext;

// The 99 marker of a rod or antenna height: no usable height.
inline constexpr double kNoHeightMarker = 99;

class TotalStation {
 public:
  // The face of a reading: a side shot has none; the readings of angle sets
  // are direct (face I) or reverse (face II).
  enum class Face { kNone, kDirect, kReverse };

  TotalStation(RunContext& ctx, Equipment& equipment) : ctx_(ctx), equipment_(equipment) {}

  // At the start of a report body: grads and metres, no station, unoriented.
  void StartBody();

  void OnMode();               // MO
  void OnStationSetup();       // OC
  void OnBacksight();          // BK
  void OnSideShot() { Shot(Face::kNone); }  // SS
  // FD (direct) and FR (reverse): a foresight reading of an angle set.
  void OnForesightReading(Face face) { Shot(face); }
  void OnInstrumentHeights();  // LS with an HI field

 private:
  enum class LengthUnit { kMetre, kFoot, kUsSurveyFoot };

  // What the mode record says; it holds until the next one.
  struct Mode {
    double fullCircle = 400;  // 400: grads; 360: degrees written as DDD.MMSS
    LengthUnit length = LengthUnit::kMetre;
    std::string azimuthDirection;  // AD when it is not 0 (north); empty: north
    std::string scaleFactor;       // SF when it is not 1; empty: no scale
  };

  // One point observed in angle sets at the current station: its readings
  // make one measured point, their mean.
  struct SetPoint {
    std::string name;
    std::size_t measuredIndex;  // its entry in the measured points
    int readings = 0;
    double sumX = 0, sumY = 0;  // file units
    int heights = 0;            // readings that gave a height
    double sumH = 0;
  };

  // A circle reading or zenith angle of the records in radians; an angle
  // that cannot be read is 0.
  double AngleRad(std::string_view text) const;
  // A reading as the report shows it: grads with 5 decimals, degrees as
  // D°MM'SS.s".
  void AngleCell(ReportWriter& out, std::string_view text) const;
  void ObservationHeader(bool oriented, bool faceColumn);
  // The instrument height of the setup being read: the HI of the last LS
  // record after it and before its first observation, else the one known.
  std::string_view SetupInstrumentHeight() const;
  // The mode of the file as far as it differs from what was said last.
  void StateMode();
  void Shot(Face face);
  void AddMeasured(std::string_view name, std::string_view code, double x, double y, double h,
                   bool setReading);

  RunContext& ctx_;
  Equipment& equipment_;

  Mode mode_;
  Mode stated_;  // what the station sections have said of the mode

  // The station of the setup being reported.
  struct Station {
    std::string name;         // OP of OC
    double x = 0;             // northing of the station (N of OC)
    double y = 0;             // easting (E of OC)
    double height = 0;        // height of the instrument axis: EL of OC + instrument height
    std::string instrumentHeight;  // HI of the last LS record that has one
    std::string rodHeightText;     // HR of that record
    double rodHeight = 0;          // file units
    double orientationRad = 0;     // added to a circle reading (radians) gives the azimuth
    bool oriented = false;         // a backsight has oriented the current station
  };
  Station s_;
  // Points observed in angle sets at the current station, in the order met.
  std::vector<SetPoint> setPoints_;
};

}  // namespace pelmorant
