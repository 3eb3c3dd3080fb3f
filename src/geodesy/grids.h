// The Polish national grid systems known by name, the parameter set each
// name loads, and the projection from grid to geodetic coordinates.
//
// Every system is a transverse Mercator (Gauss–Krüger) projection computed
// with the Krüger series through the conformal latitude. The 1965 zones 1 to
// 4 and GUGiK-80 add a step between the stereographic plane and the
// Gauss–Krüger plane of a sphere.
//
// Plane coordinates: x northing and y easting, metres. B, L in decimal
// degrees (see ellipsoids.h).
#pragma once

#include <string_view>
#include <vector>

#include "geodesy/ellipsoids.h"

namespace pelmorant {

enum class EllipsoidKind { GRS80, Krasovsky };

// The parameter set of one grid system. A default-constructed record is the
// zeroed record of a system nobody loaded yet.
struct GridSystemParams {
  EllipsoidConstants Ellipsoid{};              // constants of EllipsoidKind
  double FalseEasting = 0;                     // y0, added to the easting (m)
  double FalseNorthing = 0;                    // x0, added to the northing (m)
  double Scale = 0;                            // m0, scale on the central meridian
  double CentralMeridian = 0;                  // L0 (decimal degrees)
  double SphereRadius = 0;                     // R, Gauss sphere of a stereographic zone (m)
  double SphereOriginNorthing = 0;             // xs, Gauss–Krüger northing of the
                                               // stereographic origin on that sphere (m)
  bool Stereographic = false;                  // the stereographic step is applied
  pelmorant::EllipsoidKind EllipsoidKind = pelmorant::EllipsoidKind::GRS80;  // which constants
};

// Latitude B and longitude L, decimal degrees.
struct LatLon {
  double latDeg;
  double lonDeg;
};

// Loads the system `name` into `params`; true when the name is known.
//
// Names are matched exactly and case-sensitively: "1992", "2000/5" to
// "2000/8" (a " ETRF89" anywhere in a name beginning with "1992" or "2000/"
// is ignored), any name containing "UTM" ("WGS 84 / UTM zone 34N": the zone
// number is read from the text, no capital N means the southern hemisphere),
// "1965/1" to "1965/5", "GUGiK-80", "1942/15", "1942/18", "1942/21",
// "1942/24", "1942/15(6)", "1942/21(6)".
//
// An unknown name gives false and leaves a partly updated record: the zone
// fields keep what they held except FalseNorthing, which becomes 0, and
// Ellipsoid is set anew from EllipsoidKind (GRS80 when the name begins with
// "1992" or "2000/"). Callers rely on this.
bool LoadSystemParameters(std::string_view name, GridSystemParams& params);

// The names of the built-in systems, in catalogue order (UTM as the zones
// that cover Poland). For help texts and messages.
const std::vector<std::string_view>& BuiltInSystemNames();

// Grid (x northing, y easting; metres) → geodetic (B, L; degrees) on the
// system's own ellipsoid. Never fails: points far outside a zone give
// meaningless values. A point with y = y0 of a plain transverse Mercator
// system gets L = L0 exactly. Allocates nothing.
LatLon GridToGeodetic(const GridSystemParams& params, double northingM, double eastingM);

}  // namespace pelmorant
