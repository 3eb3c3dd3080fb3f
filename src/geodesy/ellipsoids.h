// The two reference ellipsoids of the Polish grids and the conversions
// between geodetic coordinates (B, L, h) and Earth-centred cartesian
// coordinates (X, Y, Z).
//
// Conventions of the whole geodesy subsystem:
//   B latitude and L longitude in decimal degrees, positive north and east;
//   h ellipsoidal height in metres;
//   X, Y, Z Earth-centred cartesian coordinates in metres (Z toward the north
//   pole, X toward longitude 0).
#pragma once

namespace pelmorant {

// One reference ellipsoid with the Krüger-series coefficients that the grid
// projections use. Always used as a whole; only the two constants below exist.
struct EllipsoidConstants {
  double Beta[4];         // β1…β4: inverse Krüger series, terms of 2ξ, 4ξ, 6ξ, 8ξ
  double Delta[4];        // δ1…δ4: conformal to geodetic latitude, terms of sin 2χ…sin 8χ
  double Eccentricity;    // e, first eccentricity
  double MeridianRadius;  // A, meridian scale radius of the series (m)
  double SemiMajorAxis;   // a (m)
};

// GRS80 (a = 6378137 m, 1/f = 298.257222101), serving the systems 1992, 2000
// and UTM. The decimal numbers are the program's own, exactly as written; the
// flattening itself is not stored.
inline constexpr EllipsoidConstants kGrs80{
    {-0.0008377321681641, -5.905869626083e-08, -1.673488904988e-10, -2.167737805597e-13},
    {0.003356551485597, 6.571873148459e-06, 1.764656426454e-08, 5.40048218776e-11},
    0.0818191910428,
    6367449.14577,
    6378137.0};

// Krasovsky 1940 (a = 6378245 m, 1/f = 298.3), serving the systems 1965,
// 1942 and GUGiK-80.
inline constexpr EllipsoidConstants kKrasovsky1940{
    {-0.0008376121004223, -5.904168570212e-08, -1.672768339465e-10, -2.16649252299e-13},
    {0.003356069601754, 6.569986331658e-06, 1.763896519657e-08, 5.39737981693e-11},
    0.0818133340169,
    6367558.49687,
    6378245.0};

// Earth-centred cartesian coordinates, metres.
struct Cartesian {
  double x;
  double y;
  double z;
};

// Geodetic coordinates: latitude B and longitude L in decimal degrees,
// ellipsoidal height h in metres.
struct Geodetic {
  double latDeg;
  double lonDeg;
  double heightM;
};

// (B, L, h) → (X, Y, Z) on `ellipsoid`. Pure; never fails.
Cartesian GeodeticToCartesian(const EllipsoidConstants& ellipsoid, double latDeg, double lonDeg,
                              double heightM);

// (X, Y, Z) → (B, L, h) on `ellipsoid` by fixed-point iteration on the
// latitude; it stops when the latitude changes by less than 1e-8 rad and at
// the same time the height by less than 0.1 mm. L lies in −180…180.
//
// The iteration is bounded (kMaxCartesianPasses): on input where it does not
// settle — NaN, or points on or very near the polar axis, where the height is
// not defined — it returns the values of the last pass instead of running
// forever. Surface points settle in a handful of passes.
Geodetic CartesianToGeodetic(const EllipsoidConstants& ellipsoid, double x, double y, double z);

inline constexpr int kMaxCartesianPasses = 100;

}  // namespace pelmorant
