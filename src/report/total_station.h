// Total-station setups, backsights and side shots.
//
// Angles of the records are in grads (full circle 400); azimuths run from
// the +x (north) axis towards +y (east). Distances and heights in metres.
#pragma once

#include <string>

namespace pelmorant {

class Equipment;
struct RunContext;

// The 99 marker of a rod or antenna height: no usable height.
inline constexpr double kNoHeightMarker = 99;

class TotalStation {
 public:
  TotalStation(RunContext& ctx, Equipment& equipment) : ctx_(ctx), equipment_(equipment) {}

  // At the start of a report body: no station, unoriented.
  void StartBody() { s_ = Station{}; }

  void OnStationSetup();       // OC
  void OnBacksight();          // BK
  void OnSideShot();           // SS
  void OnInstrumentHeights();  // LS with an HI field

 private:
  void ObservationHeader(bool oriented);

  RunContext& ctx_;
  Equipment& equipment_;

  // The station of the setup being reported.
  struct Station {
    double x = 0;             // northing of the station, metres (N of OC)
    double y = 0;             // easting, metres (E of OC)
    double height = 0;        // height of the instrument axis: EL of OC + instrument height
    double fullCircle = 400;  // angle unit of the records: grads
    std::string instrumentHeight;  // HI of the last LS record that has one
    std::string rodHeightText;     // HR of that record
    double rodHeight = 0;          // metres
    double orientationRad = 0;     // added to a circle reading (radians) gives the azimuth
    bool oriented = false;         // a backsight has oriented the current station
  };
  Station s_;
};

}  // namespace pelmorant
