// The two active grid systems of one report run or one conversion.
#pragma once

#include <string_view>

#include "geodesy/ellipsoids.h"
#include "geodesy/grids.h"

namespace pelmorant {

// Holds the source and the target grid system. The source serves
// GridToGeodetic and, for its ellipsoid, GeodeticToCartesian; the target's
// ellipsoid serves CartesianToGeodetic. So a point moves from the source
// datum to the target datum by GeodeticToCartesian, a shift of X, Y, Z, and
// CartesianToGeodetic.
//
// Both systems start zeroed (see GridSystemParams); load them before use.
// Loading one never touches the other. Each run and each conversion owns its
// own object, so several can work side by side.
class Geodesy {
 public:
  // Load the named system (names as LoadSystemParameters); true when known.
  // An unknown name leaves the partly updated record LoadSystemParameters
  // describes.
  bool SetSourceSystem(std::string_view name) { return LoadSystemParameters(name, source_); }
  bool SetTargetSystem(std::string_view name) { return LoadSystemParameters(name, target_); }

  const GridSystemParams& Source() const { return source_; }
  const GridSystemParams& Target() const { return target_; }

  // Source grid: x northing, y easting (m) → B, L (degrees) on the source
  // system's ellipsoid.
  LatLon GridToGeodetic(double northingM, double eastingM) const {
    return pelmorant::GridToGeodetic(source_, northingM, eastingM);
  }

  // B, L (degrees), h ellipsoidal height (m) → X, Y, Z (m) on the source
  // system's ellipsoid.
  Cartesian GeodeticToCartesian(double latDeg, double lonDeg, double heightM) const {
    return pelmorant::GeodeticToCartesian(source_.Ellipsoid, latDeg, lonDeg, heightM);
  }

  // X, Y, Z (m) → B, L (degrees), h (m) on the target system's ellipsoid.
  Geodetic CartesianToGeodetic(double x, double y, double z) const {
    return pelmorant::CartesianToGeodetic(target_.Ellipsoid, x, y, z);
  }

 private:
  GridSystemParams source_;
  GridSystemParams target_;
};

}  // namespace pelmorant
