// Grid systems: the parameter sets loaded by name and the projection from
// grid to geodetic coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geodesy/geodesy.h"
#include "geodesy/grids.h"
#include "geodesy/poland_cases.h"

namespace pelmorant {
namespace {

using geodesy_cases::GridCase;
using geodesy_cases::kPolandCases;

TEST(GridToGeodetic, PointsAcrossPolandMatchReferenceInEverySystem) {
  for (const GridCase& c : kPolandCases) {
    GridSystemParams params;
    ASSERT_TRUE(LoadSystemParameters(c.system, params)) << c.system;
    const LatLon g = GridToGeodetic(params, c.northingM, c.eastingM);
    EXPECT_NEAR(g.latDeg, c.latDeg, c.toleranceDeg)
        << c.system << " x=" << c.northingM << " y=" << c.eastingM;
    EXPECT_NEAR(g.lonDeg, c.lonDeg, c.toleranceDeg)
        << c.system << " x=" << c.northingM << " y=" << c.eastingM;
  }
}

// The published check points of the grid systems, with their own tolerances.
TEST(GridToGeodetic, PublishedCheckPoints) {
  // Each row gives the system name, northing, easting, the expected latitude and longitude in
  // degrees, and a tolerance. Tolerances are tighter for the rows that come from PROJ.
  const GridCase cases[] = {
      {"1992", 459309.209, 500000.000, 52, 19, 1e-7},
      {"2000/7", 5762899.772, 7500000.000, 52, 21, 1e-7},
      {"WGS 84 / UTM zone 34N", 5761038.213, 500000.000, 52, 21, 1e-7},
      {"1965/1", 5397493.451, 4631026.273, 50, 21, 1e-6},
      // Southern hemisphere, from PROJ (+proj=utm +zone=34|35 +south +ellps=GRS80).
      {"WGS 84 / UTM zone 34S", 6681214.647514, 500000.000000, -30, 21, 1e-9},
      {"WGS 84 / UTM zone 35S", 6248819.230353, 453771.823678, -33.9, 26.5, 1e-9},
  };
  for (const GridCase& c : cases) {
    GridSystemParams params;
    ASSERT_TRUE(LoadSystemParameters(c.system, params)) << c.system;
    const LatLon g = GridToGeodetic(params, c.northingM, c.eastingM);
    EXPECT_NEAR(g.latDeg, c.latDeg, c.toleranceDeg) << c.system;
    EXPECT_NEAR(g.lonDeg, c.lonDeg, c.toleranceDeg) << c.system;
  }
}

TEST(GridToGeodetic, PointOnCentralMeridianGetsL0Exactly) {
  const char* systems[] = {"1992",    "2000/5",  "2000/6",     "2000/7",     "2000/8",
                           "1965/5",  "1942/15", "1942/18",    "1942/21",    "1942/24",
                           "1942/15(6)", "1942/21(6)", "WGS 84 / UTM zone 34N"};
  for (const char* name : systems) {
    GridSystemParams params;
    ASSERT_TRUE(LoadSystemParameters(name, params)) << name;
    // The northings include a negative one and one far from any zone origin, so the exact
    // longitude must not depend on how far along the central meridian the point lies.
    for (double northing : {-4000000.0, 250000.0, 5800000.0}) {
      // EXPECT_EQ, not EXPECT_NEAR: at the false easting the longitude must come back as exactly
      // the stored central meridian, with no rounding, for each of the three northings.
      EXPECT_EQ(GridToGeodetic(params, northing, params.FalseEasting).lonDeg,
                params.CentralMeridian)
          << name << " x=" << northing;
    }
  }
}

// One row of the catalogue of grid systems.
struct CatalogueRow {
  const char* name;
  EllipsoidKind kind;
  double centralMeridianDeg;
  double scale;
  double falseEasting;
  double falseNorthing;
  double sphereRadius;  // 0 where the system is not stereographic
  // This is also 0 for non-stereographic rows. ExpectRow compares it, and sphereRadius, only when
  // stereographic is true.
  double sphereOriginNorthing;
  bool stereographic;
};

// The expected parameters for each name. The test below loads every name after every other name,
// so each field here is checked against whatever the previous load left behind.
const CatalogueRow kCatalogue[] = {
    {"1992", EllipsoidKind::GRS80, 19, 0.9993, 500000, -5300000, 0, 0, false},
    {"2000/5", EllipsoidKind::GRS80, 15, 0.999923, 5500000, 0, 0, 0, false},
    {"2000/6", EllipsoidKind::GRS80, 18, 0.999923, 6500000, 0, 0, 0, false},
    {"2000/7", EllipsoidKind::GRS80, 21, 0.999923, 7500000, 0, 0, 0, false},
    {"2000/8", EllipsoidKind::GRS80, 24, 0.999923, 8500000, 0, 0, 0, false},
    {"WGS 84 / UTM zone 33N", EllipsoidKind::GRS80, 15, 0.9996, 500000, 0, 0, 0, false},
    {"WGS 84 / UTM zone 34N", EllipsoidKind::GRS80, 21, 0.9996, 500000, 0, 0, 0, false},
    {"WGS 84 / UTM zone 35N", EllipsoidKind::GRS80, 27, 0.9996, 500000, 0, 0, 0, false},
    {"WGS 84 / UTM zone 34S", EllipsoidKind::GRS80, 21, 0.9996, 500000, 10000000, 0, 0, false},
    {"UTM 33N", EllipsoidKind::GRS80, 15, 0.9996, 500000, 0, 0, 0, false},
    {"1965/1", EllipsoidKind::Krasovsky, 21.083333333333332, 0.9998, 4637000, 5467000,
     6382390.1649837, 5610467.5770417, true},
    {"1965/2", EllipsoidKind::Krasovsky, 21.502777777777776, 0.9998, 4603000, 5806000,
     6384119.4273046, 5874939.874115, true},
    {"1965/3", EllipsoidKind::Krasovsky, 17.008333333333333, 0.9998, 3501000, 5999000,
     6384536.7935655, 5939644.7701117, true},
    {"1965/4", EllipsoidKind::Krasovsky, 16.672222222222224, 0.9998, 3703000, 5627000,
     6383155.1651299, 5726819.6678288, true},
    {"1965/5", EllipsoidKind::Krasovsky, 18.95833333, 0.999983, 237000, -4700000, 0, 0, false},
    {"GUGiK-80", EllipsoidKind::Krasovsky, 19.166666666666668, 0.9997142857, 500000, 500000,
     6383515.6754446, 5781989.9020447, true},
    {"1942/15", EllipsoidKind::Krasovsky, 15, 1, 5500000, 0, 0, 0, false},
    {"1942/18", EllipsoidKind::Krasovsky, 18, 1, 6500000, 0, 0, 0, false},
    {"1942/21", EllipsoidKind::Krasovsky, 21, 1, 7500000, 0, 0, 0, false},
    {"1942/24", EllipsoidKind::Krasovsky, 24, 1, 8500000, 0, 0, 0, false},
    {"1942/15(6)", EllipsoidKind::Krasovsky, 15, 1, 3500000, 0, 0, 0, false},
    {"1942/21(6)", EllipsoidKind::Krasovsky, 21, 1, 4500000, 0, 0, 0, false},
};

void ExpectRow(const GridSystemParams& p, const CatalogueRow& row, const std::string& context) {
  EXPECT_EQ(p.EllipsoidKind, row.kind) << context;
  // The constants are chosen from the kind in the row, so a wrong kind and wrong constants fail
  // separately. Only the semi-major axis and the meridian radius are compared.
  const EllipsoidConstants& expected =
      row.kind == EllipsoidKind::GRS80 ? kGrs80 : kKrasovsky1940;
  EXPECT_EQ(p.Ellipsoid.SemiMajorAxis, expected.SemiMajorAxis) << context;
  EXPECT_EQ(p.Ellipsoid.MeridianRadius, expected.MeridianRadius) << context;
  EXPECT_EQ(p.CentralMeridian, row.centralMeridianDeg) << context;
  EXPECT_EQ(p.Scale, row.scale) << context;
  EXPECT_EQ(p.FalseEasting, row.falseEasting) << context;
  EXPECT_EQ(p.FalseNorthing, row.falseNorthing) << context;
  EXPECT_EQ(p.Stereographic, row.stereographic) << context;
  // Non-stereographic systems may keep any sphere values from an earlier load, because those
  // fields are not checked for them.
  if (row.stereographic) {
    EXPECT_EQ(p.SphereRadius, row.sphereRadius) << context;
    EXPECT_EQ(p.SphereOriginNorthing, row.sphereOriginNorthing) << context;
  }
}

// The 22 by 22 pairs load one name and then another into the same record. A field that a load
// fails to overwrite shows up as a mismatch, with the context naming both systems.
TEST(GridSystems, EveryNameLoadsItsCatalogueRowWhateverWasLoadedBefore) {
  for (const CatalogueRow& before : kCatalogue) {
    for (const CatalogueRow& row : kCatalogue) {
      GridSystemParams params;
      // This loads the previous system into a fresh record, so the second load starts from that
      // system's values rather than from zeros.
      ASSERT_TRUE(LoadSystemParameters(before.name, params));
      ASSERT_TRUE(LoadSystemParameters(row.name, params)) << row.name;
      ExpectRow(params, row, std::string(row.name) + " after " + before.name);
    }
  }
}

TEST(GridSystems, Etrf89SuffixIsIgnoredFor1992And2000) {
  // The last pair passes only if the removal repeats on its own result. One removal of " ETRF89"
  // from "1992 ETR ETRF89F89" leaves "1992 ETRF89", and a second leaves "1992".
  const char* pairs[][2] = {{"1992 ETRF89", "1992"},
                            {"2000/5 ETRF89", "2000/5"},
                            {"2000/6 ETRF89", "2000/6"},
                            {"2000/7 ETRF89", "2000/7"},
                            {"2000/8 ETRF89", "2000/8"},
                            {"1992 ETR ETRF89F89", "1992"}};
  // Each suffixed name must give the same zone parameters as its plain name, which is loaded into
  // a separate record b.
  for (const auto& [suffixed, plain] : pairs) {
    GridSystemParams a;
    GridSystemParams b;
    // The result is ignored on purpose. This only puts Krasovsky values in a, so the GRS80 check
    // below proves the suffixed name switched the ellipsoid.
    LoadSystemParameters("1965/1", a);  // a Krasovsky system before, to see the switch
    ASSERT_TRUE(LoadSystemParameters(suffixed, a)) << suffixed;
    ASSERT_TRUE(LoadSystemParameters(plain, b));
    EXPECT_EQ(a.EllipsoidKind, EllipsoidKind::GRS80) << suffixed;
    EXPECT_EQ(a.CentralMeridian, b.CentralMeridian) << suffixed;
    EXPECT_EQ(a.Scale, b.Scale) << suffixed;
    EXPECT_EQ(a.FalseEasting, b.FalseEasting) << suffixed;
    EXPECT_EQ(a.FalseNorthing, b.FalseNorthing) << suffixed;
    EXPECT_FALSE(a.Stereographic) << suffixed;
  }
  // Only names beginning with 1992 or 2000/ lose the suffix.
  GridSystemParams p;
  EXPECT_FALSE(LoadSystemParameters("1965/1 ETRF89", p));
}

TEST(GridSystems, NamesMatchExactly) {
  // These cover a trailing space, a leading space, a zone number with no row, a trailing
  // character, wrong letter case, a (6) variant not in the catalogue, the empty string, and the
  // suffix alone. Each must fail.
  for (const char* name : {"1992 ", " 1992", "2000/9", "2000/7x", "gugik-80", "1965/6", "1942/18(6)",
                           "", "ETRF89"}) {
    GridSystemParams p;
    EXPECT_FALSE(LoadSystemParameters(name, p)) << '"' << name << '"';
  }
}

// An unknown name leaves a partly updated record: callers that ignore the
// result keep working with the zone of the system loaded before.
TEST(GridSystems, UnknownNameLeavesPartlyUpdatedRecord) {
  GridSystemParams p;
  ASSERT_TRUE(LoadSystemParameters("1965/1", p));
  EXPECT_FALSE(LoadSystemParameters("Lokalny", p));
  // Loading 1965/1 set the false northing to 5467000. The failed load left 0 here, while the lines
  // below show the other zone fields kept their 1965/1 values.
  EXPECT_EQ(p.FalseNorthing, 0);
  EXPECT_EQ(p.CentralMeridian, 21.083333333333332);
  EXPECT_EQ(p.FalseEasting, 4637000);
  EXPECT_EQ(p.Scale, 0.9998);
  EXPECT_TRUE(p.Stereographic);
  EXPECT_EQ(p.EllipsoidKind, EllipsoidKind::Krasovsky);
  EXPECT_EQ(p.Ellipsoid.SemiMajorAxis, kKrasovsky1940.SemiMajorAxis);

  // A name beginning with 2000/ switches the ellipsoid to GRS80 even when
  // unknown.
  EXPECT_FALSE(LoadSystemParameters("2000/9", p));
  EXPECT_EQ(p.FalseNorthing, 0);
  EXPECT_EQ(p.EllipsoidKind, EllipsoidKind::GRS80);
  EXPECT_EQ(p.Ellipsoid.SemiMajorAxis, kGrs80.SemiMajorAxis);
  // The central meridian still holds the 1965/1 value after the 2000/9 attempt, even though the
  // ellipsoid fields have changed to GRS80.
  EXPECT_EQ(p.CentralMeridian, 21.083333333333332);
}

TEST(GridSystems, ZeroedBeforeLoading) {
  const Geodesy geodesy;
  // Both records of a new Geodesy are checked. The kind reads GRS80 even though the semi-major
  // axis is 0, so the kind alone does not show that a system was loaded.
  for (const GridSystemParams* p : {&geodesy.Source(), &geodesy.Target()}) {
    EXPECT_EQ(p->Scale, 0);
    EXPECT_EQ(p->CentralMeridian, 0);
    EXPECT_EQ(p->FalseEasting, 0);
    EXPECT_EQ(p->FalseNorthing, 0);
    EXPECT_EQ(p->Ellipsoid.SemiMajorAxis, 0);
    EXPECT_FALSE(p->Stereographic);
    EXPECT_EQ(p->EllipsoidKind, EllipsoidKind::GRS80);
  }
}

TEST(GridSystems, BuiltInNamesAllLoad) {
  // The list must hold exactly 20 names, and every one of them must load.
  ASSERT_EQ(BuiltInSystemNames().size(), 20u);
  for (std::string_view name : BuiltInSystemNames()) {
    GridSystemParams p;
    EXPECT_TRUE(LoadSystemParameters(name, p)) << name;
  }
}

// The source serves the grid and the geodetic-to-cartesian conversion, the
// target the cartesian-to-geodetic one; loading one never touches the other.
TEST(GeodesyObject, SourceAndTargetAreSeparate) {
  Geodesy geodesy;
  ASSERT_TRUE(geodesy.SetSourceSystem("1965/1"));
  ASSERT_TRUE(geodesy.SetTargetSystem("1992"));
  EXPECT_EQ(geodesy.Source().EllipsoidKind, EllipsoidKind::Krasovsky);
  EXPECT_EQ(geodesy.Target().EllipsoidKind, EllipsoidKind::GRS80);

  // GridToGeodetic uses the source record. This is the 1965/1 check point from
  // PublishedCheckPoints, so the target set to 1992 must have no effect here.
  const LatLon g = geodesy.GridToGeodetic(5397493.451, 4631026.273);
  EXPECT_NEAR(g.latDeg, 50, 1e-6);
  EXPECT_NEAR(g.lonDeg, 21, 1e-6);

  // Equator, meridian 0, h = 0: X is the semi-major axis of the ellipsoid used.
  EXPECT_DOUBLE_EQ(geodesy.GeodeticToCartesian(0, 0, 0).x, 6378245.0);
  // CartesianToGeodetic uses the target (GRS80). A point at the Krasovsky semi-major axis on the
  // equator therefore lies above the GRS80 ellipsoid by the difference of the two semi-major axes,
  // 108 m.
  EXPECT_NEAR(geodesy.CartesianToGeodetic(6378245.0, 0, 0).heightM, 6378245.0 - 6378137.0, 1e-6);

  ASSERT_TRUE(geodesy.SetTargetSystem("1965/2"));
  EXPECT_EQ(geodesy.Source().CentralMeridian, 21.083333333333332);
  // With a Krasovsky target the same point lies on the target ellipsoid, so its height is 0. The
  // previous line shows that changing the target left the source's central meridian as it was.
  EXPECT_NEAR(geodesy.CartesianToGeodetic(6378245.0, 0, 0).heightM, 0, 1e-6);

  // Two objects side by side do not share anything.
  Geodesy other;
  ASSERT_TRUE(other.SetSourceSystem("2000/7"));
  EXPECT_EQ(geodesy.Source().CentralMeridian, 21.083333333333332);
  // Loading 2000/7 into the second object left the first object's source at 1965/1.
  EXPECT_EQ(other.Source().CentralMeridian, 21);
}

}  // namespace
}  // namespace pelmorant
