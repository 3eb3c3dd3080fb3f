#include "geodesy/ellipsoids.h"

#include <cmath>
#include <numbers>

namespace pelmorant {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Prime-vertical radius of curvature N = a / √(1 − e²·sin²φ), metres.
double PrimeVerticalRadius(double a, double e2, double sinPhi) {
  return a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
}

}  // namespace

Cartesian GeodeticToCartesian(const EllipsoidConstants& ellipsoid, double latDeg, double lonDeg,
                              double heightM) {
  const double phi = latDeg * kDegToRad;
  const double lambda = lonDeg * kDegToRad;
  const double e2 = ellipsoid.Eccentricity * ellipsoid.Eccentricity;
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double n = PrimeVerticalRadius(ellipsoid.SemiMajorAxis, e2, sinPhi);
  return {(n + heightM) * cosPhi * std::cos(lambda), (n + heightM) * cosPhi * std::sin(lambda),
          (n * (1.0 - e2) + heightM) * sinPhi};
}

Geodetic CartesianToGeodetic(const EllipsoidConstants& ellipsoid, double x, double y, double z) {
  const double a = ellipsoid.SemiMajorAxis;
  const double e2 = ellipsoid.Eccentricity * ellipsoid.Eccentricity;
  const double lonDeg = std::atan2(y, x) * kRadToDeg;
  const double p = std::sqrt(x * x + y * y);

  double phi = std::atan2(z, p);
  double n = PrimeVerticalRadius(a, e2, std::sin(phi));
  double h = p / std::cos(phi) - n;

  double nextPhi = phi;
  double nextH = h;
  // Both conditions must hold at once. The bound only matters where the
  // iteration cannot settle (NaN, the polar axis): there the last pass wins.
  for (int pass = 0; pass < kMaxCartesianPasses; ++pass) {
    const double sinPhi = std::sin(phi);
    n = PrimeVerticalRadius(a, e2, sinPhi);
    nextPhi = std::atan2(z + n * e2 * sinPhi, p);
    nextH = p / std::cos(nextPhi) - n;  // N of the previous latitude
    if (std::fabs(nextPhi - phi) < 1e-8 && std::fabs(nextH - h) < 0.0001) break;
    phi = nextPhi;
    h = nextH;
  }
  return {nextPhi * kRadToDeg, lonDeg, nextH};
}

}  // namespace pelmorant
