// Conversions between geodetic and Earth-centred cartesian coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geodesy/ellipsoids.h"

namespace pelmorant {
namespace {

struct CartesianCase {
  const char* ellipsoid;
  double latDeg;
  double lonDeg;
  double heightM;
  double x;
  double y;
  double z;
};

const EllipsoidConstants& EllipsoidNamed(const char* name) {
  return std::string_view(name) == "GRS80" ? kGrs80 : kKrasovsky1940;
}

// Reference X, Y, Z from PROJ 9.1.1: `cct -d 6 +proj=cart +ellps=GRS80` (and
// +ellps=krass), input "L B h". They agree with the rounded constants of the
// program to far better than the 1 mm tolerance.
const CartesianCase kCartesianCases[] = {
    {"GRS80", 0, 0, 0, 6378137.000000, 0.000000, 0.000000},
    {"GRS80", 52, 19, 100, 3720636.427465, 1281117.860987, 5002882.146444},
    {"GRS80", 53.43, 14.55, 0, 3686214.883039, 956752.744771, 5099199.576420},
    {"GRS80", 50.81, 23.89, 250.5, 3692585.381882, 1635557.631315, 4920409.723761},
    {"GRS80", -33.9, -135, 1200, -3747983.411772, -3747983.411772, -3537914.641937},
    {"GRS80", 89.9, 179.5, -30, -11168.914517, 97.469640, 6356712.567050},
    {"GRS80", 45, -100, 20200000, -3264785.063737, -18515516.176929, 18770905.388723},
    {"Krasovsky", 52, 19, 100, 3720698.315684, 1281139.170810, 5002970.190319},
    {"Krasovsky", 50.625, 21.0833333, 300, 3783198.672606, 1458550.669094, 4907503.829213},
};

TEST(EllipsoidConversions, GeodeticToCartesianMatchesReference) {
  for (const CartesianCase& c : kCartesianCases) {
    const Cartesian r = GeodeticToCartesian(EllipsoidNamed(c.ellipsoid), c.latDeg, c.lonDeg, c.heightM);
    EXPECT_NEAR(r.x, c.x, 0.001) << c.ellipsoid << " B=" << c.latDeg << " L=" << c.lonDeg;
    EXPECT_NEAR(r.y, c.y, 0.001) << c.ellipsoid << " B=" << c.latDeg << " L=" << c.lonDeg;
    EXPECT_NEAR(r.z, c.z, 0.001) << c.ellipsoid << " B=" << c.latDeg << " L=" << c.lonDeg;
  }
}

TEST(EllipsoidConversions, CartesianToGeodeticMatchesReference) {
  for (const CartesianCase& c : kCartesianCases) {
    const Geodetic g = CartesianToGeodetic(EllipsoidNamed(c.ellipsoid), c.x, c.y, c.z);
    EXPECT_NEAR(g.latDeg, c.latDeg, 1e-8) << c.ellipsoid << " X=" << c.x;
    EXPECT_NEAR(g.lonDeg, c.lonDeg, 1e-8) << c.ellipsoid << " X=" << c.x;
    EXPECT_NEAR(g.heightM, c.heightM, 0.001) << c.ellipsoid << " X=" << c.x;
  }
}

TEST(EllipsoidConversions, EquatorOnMeridianZeroIsSemiMajorAxis) {
  const Cartesian r = GeodeticToCartesian(kGrs80, 0, 0, 0);
  EXPECT_EQ(r.x, 6378137.0);
  EXPECT_EQ(r.y, 0.0);
  EXPECT_EQ(r.z, 0.0);
}

// Geodetic → cartesian → geodetic on one ellipsoid returns B and L within
// 1e-8 degrees and h within 0.1 mm for points at the Earth's surface, over
// Poland and beyond it.
TEST(EllipsoidConversions, RoundTripAtTheSurface) {
  int count = 0;
  for (const EllipsoidConstants* e : {&kGrs80, &kKrasovsky1940}) {
    for (double lat = -85; lat <= 85; lat += 8.5) {
      for (double lon = -175; lon <= 180; lon += 25) {
        for (double h : {-420.0, 0.0, 123.456, 2499.9, 8848.0}) {
          const Cartesian c = GeodeticToCartesian(*e, lat, lon, h);
          const Geodetic g = CartesianToGeodetic(*e, c.x, c.y, c.z);
          ASSERT_NEAR(g.latDeg, lat, 1e-8) << "B=" << lat << " L=" << lon << " h=" << h;
          ASSERT_NEAR(g.lonDeg, lon, 1e-8) << "B=" << lat << " L=" << lon << " h=" << h;
          ASSERT_NEAR(g.heightM, h, 0.0001) << "B=" << lat << " L=" << lon << " h=" << h;
          ++count;
        }
      }
    }
  }
  EXPECT_GT(count, 3000);
}

TEST(EllipsoidConversions, LongitudeTakesTheFullCircle) {
  const struct {
    double x, y;
    double lonMin, lonMax;  // degrees, exclusive
  } cases[] = {
      {-3000000, -3000000, -180, -90},
      {-3000000, 3000000, 90, 180},
      {3000000, -3000000, -90, 0},
      {3000000, 3000000, 0, 90},
  };
  for (const auto& c : cases) {
    const Geodetic g = CartesianToGeodetic(kGrs80, c.x, c.y, 4000000);
    EXPECT_GT(g.lonDeg, c.lonMin) << c.x << ' ' << c.y;
    EXPECT_LT(g.lonDeg, c.lonMax) << c.x << ' ' << c.y;
  }
}

// Regression: the iteration had no bound and hung where it cannot settle.
// It now stops after a bounded number of passes with the last values.
TEST(EllipsoidConversions, IterationEndsOnThePolarAxisAndOnNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Geodetic pole = CartesianToGeodetic(kGrs80, 0, 0, 6356752.314);
  EXPECT_EQ(pole.latDeg, 90);
  const Geodetic south = CartesianToGeodetic(kKrasovsky1940, 0, 0, -6356863.019);
  EXPECT_EQ(south.latDeg, -90);
  const Geodetic nearAxis = CartesianToGeodetic(kGrs80, 1e-9, 1e-9, 6356752.314);
  EXPECT_NEAR(nearAxis.latDeg, 90, 1e-9);

  const Geodetic bad = CartesianToGeodetic(kGrs80, nan, 1000, 5000000);
  EXPECT_TRUE(std::isnan(bad.latDeg));
  const Geodetic badZ = CartesianToGeodetic(kGrs80, 3000000, 1000000, nan);
  EXPECT_TRUE(std::isnan(badZ.latDeg));
  EXPECT_TRUE(std::isnan(badZ.heightM));

  // Near the Earth's centre the fixed point is not attracting; the result is
  // meaningless but finite and comes back.
  const Geodetic centre = CartesianToGeodetic(kGrs80, 10, 10, 10);
  EXPECT_TRUE(std::isfinite(centre.lonDeg));
}

}  // namespace
}  // namespace pelmorant
