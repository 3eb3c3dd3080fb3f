#include "geodesy/grids.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/numbers.h"
#include "core/text.h"

namespace pelmorant {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// One row of the catalogue of grid systems. L0 in decimal degrees; y0, x0,
// R and xs in metres; R and xs only for the stereographic zones.
struct SystemRow {
  std::string_view name;
  double centralMeridianDeg;  // L0
  double scale;               // m0
  double falseEasting;        // y0
  double falseNorthing;       // x0
  double sphereRadius;        // R
  double sphereOriginNorthing;  // xs
  bool stereographic;
};

// GRS80 systems: ETRS89 / Poland CS92 (EPSG:2180) and CS2000 zones 5 to 8
// (EPSG:2176 to 2179).
constexpr SystemRow kGrs80Rows[] = {
    {"1992", 19, 0.9993, 500000, -5300000, 0, 0, false},
    {"2000/5", 15, 0.999923, 5500000, 0, 0, 0, false},
    {"2000/6", 18, 0.999923, 6500000, 0, 0, 0, false},
    {"2000/7", 21, 0.999923, 7500000, 0, 0, 0, false},
    {"2000/8", 24, 0.999923, 8500000, 0, 0, 0, false},
};

// Krasovsky systems on Pulkovo 1942(58): the 1965 zones (EPSG:3120, 2172 to
// 2175), GUGiK-80 (EPSG:3328) and the Gauss–Krüger zones of 3° (EPSG:3329 to
// 3332) and 6° (EPSG:3333, 3334). The 1965 zones 1 to 4 and GUGiK-80 are
// stereographic: R is the radius of the zone's Gauss sphere and xs the
// Gauss–Krüger northing of the zone's origin on that sphere. The L0 of
// "1965/5" is 18.95833333 as written, not 18°57′30″ exactly. Names are unique,
// so the order of the rows only decides the order of BuiltInSystemNames.
constexpr SystemRow kKrasovskyRows[] = {
    {"1965/1", 21.083333333333332, 0.9998, 4637000, 5467000, 6382390.1649837, 5610467.5770417,
     true},  // L0 21°05′00″
    {"1965/2", 21.502777777777776, 0.9998, 4603000, 5806000, 6384119.4273046, 5874939.874115,
     true},  // L0 21°30′10″
    {"1965/3", 17.008333333333333, 0.9998, 3501000, 5999000, 6384536.7935655, 5939644.7701117,
     true},  // L0 17°00′30″
    {"1965/4", 16.672222222222224, 0.9998, 3703000, 5627000, 6383155.1651299, 5726819.6678288,
     true},  // L0 16°40′20″
    {"1965/5", 18.95833333, 0.999983, 237000, -4700000, 0, 0, false},
    {"GUGiK-80", 19.166666666666668, 0.9997142857, 500000, 500000, 6383515.6754446,
     5781989.9020447, true},  // L0 19°10′00″
    {"1942/15", 15, 1, 5500000, 0, 0, 0, false},
    {"1942/18", 18, 1, 6500000, 0, 0, 0, false},
    {"1942/21", 21, 1, 7500000, 0, 0, 0, false},
    {"1942/24", 24, 1, 8500000, 0, 0, 0, false},
    {"1942/15(6)", 15, 1, 3500000, 0, 0, 0, false},
    {"1942/21(6)", 21, 1, 4500000, 0, 0, 0, false},
};

void SetZoneFields(const SystemRow& row, GridSystemParams& params) {
  params.CentralMeridian = row.centralMeridianDeg;
  params.FalseEasting = row.falseEasting;
  params.FalseNorthing = row.falseNorthing;
  params.Scale = row.scale;
  params.Stereographic = row.stereographic;
}

}  // namespace

bool LoadSystemParameters(std::string_view nameIn, GridSystemParams& params) {
  bool known = true;
  params.FalseNorthing = 0;
  std::string name(nameIn);

  if (StartsWith(name, "2000/") || StartsWith(name, "1992")) {
    ReplaceAll(name, " ETRF89", "");
    params.EllipsoidKind = EllipsoidKind::GRS80;
  }

  const SystemRow* match = nullptr;
  for (const SystemRow& row : kGrs80Rows) {
    if (name == row.name) {
      match = &row;
      break;
    }
  }
  if (match != nullptr) {
    SetZoneFields(*match, params);
  } else if (Contains(name, "UTM")) {
    ReplaceAll(name, "WGS 84 / UTM zone ", "");
    const double zone = ParseNumber(name);  // "34N" reads 34
    params.CentralMeridian = 6 * zone + -183;
    params.FalseEasting = 500000;
    if (!Contains(name, "N")) params.FalseNorthing = 10000000;  // southern hemisphere
    params.Scale = 0.9996;
    params.Stereographic = false;
    params.EllipsoidKind = EllipsoidKind::GRS80;
  } else {
    for (const SystemRow& row : kKrasovskyRows) {
      if (name == row.name) {
        match = &row;
        break;
      }
    }
    if (match != nullptr) {
      SetZoneFields(*match, params);
      if (match->stereographic) {
        params.SphereRadius = match->sphereRadius;
        params.SphereOriginNorthing = match->sphereOriginNorthing;
      }
      params.EllipsoidKind = EllipsoidKind::Krasovsky;
    } else {
      known = false;
    }
  }

  params.Ellipsoid = params.EllipsoidKind == EllipsoidKind::Krasovsky ? kKrasovsky1940 : kGrs80;
  return known;
}

const std::vector<std::string_view>& BuiltInSystemNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const SystemRow& row : kGrs80Rows) list.push_back(row.name);
    list.push_back("WGS 84 / UTM zone 33N");
    list.push_back("WGS 84 / UTM zone 34N");
    list.push_back("WGS 84 / UTM zone 35N");
    for (const SystemRow& row : kKrasovskyRows) list.push_back(row.name);
    return list;
  }();
  return names;
}

LatLon GridToGeodetic(const GridSystemParams& params, double northingM, double eastingM) {
  const EllipsoidConstants& ell = params.Ellipsoid;
  double v = (northingM - params.FalseNorthing) / params.Scale;
  double u = (eastingM - params.FalseEasting) / params.Scale;

  if (params.Stereographic) {
    // Stereographic plane → Gauss–Krüger plane of the sphere: a truncated
    // series of 2R·arctan((v + iu)/(2R)). The northing keeps the third-order
    // terms; the easting all fifth-order terms and one seventh-order term:
    //   v′ = xs + v − v³/(12R²) + v·u²/(4R²)
    //   u′ = u − v²·u/(4R²) + u³/(12R²) + v⁴·u/(16R⁴) − v²·u³/(8R⁴)
    //        + u⁵/(80R⁴) − v⁶·u/(64R⁶)
    // The powers go through std::pow, as the published figures were made.
    const double r = params.SphereRadius;
    const double r2 = std::pow(r, 2);
    const double r4 = std::pow(r, 4);
    const double r6 = std::pow(r, 6);
    const double vs = params.SphereOriginNorthing + v - std::pow(v, 3) / (12 * r2) +
                      v * std::pow(u, 2) / (4 * r2);
    const double us = u - std::pow(v, 2) * u / (4 * r2) + std::pow(u, 3) / (12 * r2) +
                      std::pow(v, 4) * u / (16 * r4) -
                      std::pow(v, 2) * std::pow(u, 3) / (8 * r4) + std::pow(u, 5) / (80 * r4) -
                      std::pow(v, 6) * u / (64 * r6);
    v = vs;
    u = us;
  }

  const double xi = v / ell.MeridianRadius;
  const double eta = u / ell.MeridianRadius;

  // Inverse Krüger series (the β are negative, so the terms are added):
  //   ξ′ = ξ + Σ βk·sin(2kξ)·cosh(2kη),  η′ = η + Σ βk·cos(2kξ)·sinh(2kη)
  // The multiples 2kξ and 2kη come from 2ξ and 2η by the addition
  // theorems: one sine-cosine pair and one exponential instead of sixteen
  // calls. The terms are below 0.004 rad, so what the recurrence rounds
  // differently lies some eight orders below the last printed digit.
  const double s1 = std::sin(2 * xi), c1 = std::cos(2 * xi);
  const double e2 = std::exp(2 * eta);
  const double ch1 = (e2 + 1 / e2) / 2, sh1 = std::sinh(2 * eta);
  double sk = s1, ck = c1, shk = sh1, chk = ch1;
  double xi1 = xi;
  double eta1 = eta;
  for (int k = 1; k <= 4; ++k) {
    const double beta = ell.Beta[k - 1];
    xi1 += beta * sk * chk;
    eta1 += beta * ck * shk;
    const double nextS = sk * c1 + ck * s1, nextC = ck * c1 - sk * s1;
    const double nextSh = shk * ch1 + chk * sh1, nextCh = chk * ch1 + shk * sh1;
    sk = nextS;
    ck = nextC;
    shk = nextSh;
    chk = nextCh;
  }

  const double psi = 2 * std::atan(std::exp(eta1)) - std::numbers::pi / 2;
  const double chi = std::asin(std::cos(psi) * std::sin(xi1));  // conformal latitude
  // sin(2kχ) by the same recurrence.
  const double sc = std::sin(2 * chi), cc = std::cos(2 * chi);
  double phi = chi;
  double sinK = sc, cosK = cc;
  for (int k = 1; k <= 4; ++k) {
    phi += ell.Delta[k - 1] * sinK;
    const double nextSin = sinK * cc + cosK * sc;
    cosK = cosK * cc - sinK * sc;
    sinK = nextSin;
  }
  const double dLambda = std::atan(std::tan(psi) / std::cos(xi1));

  return {phi * kRadToDeg, dLambda * kRadToDeg + params.CentralMeridian};
}

}  // namespace pelmorant
