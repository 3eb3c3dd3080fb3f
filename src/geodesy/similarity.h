// Plane four-parameter similarity (shift, rotation, one scale) between two
// sets of the same points, fitted by least squares:
//   x′ = xc2 + B·(x − xc1) − A·(y − yc1)
//   y′ = yc2 + A·(x − xc1) + B·(y − yc1)
// where (xc1, yc1) and (xc2, yc2) are the centroids of the two sets,
// B = scale·cos(rotation) and A = scale·sin(rotation). Coordinates in metres
// (x northing, y easting).
#pragma once

#include <span>

namespace pelmorant {

// One point pair.
struct SimilarityPoint {
  double X1 = 0;  // first (source) set, m
  double Y1 = 0;
  double X2 = 0;  // the same point in the second (target) set, m
  double Y2 = 0;
  double VX = 0;  // residuals written by the fit: second set − transformed first set, m
  double VY = 0;
};

struct SimilarityCentroidsResult {
  double Xc1 = 0;  // centroid of the first set, m
  double Yc1 = 0;
  double Xc2 = 0;  // centroid of the second set, m
  double Yc2 = 0;
};

struct SimilarityRmsResult {
  double RmsX = 0;      // √(ΣVX²/n), m
  double RmsY = 0;      // √(ΣVY²/n), m
  double RmsTotal = 0;  // √((ΣVX² + ΣVY²)/n), m
};

struct SimilarityResult {
  SimilarityCentroidsResult Centroids;
  double A = 0;            // scale·sin(rotation)
  double B = 0;            // scale·cos(rotation)
  double RotationDeg = 0;  // degrees, −180…180
  double Scale = 0;
  SimilarityRmsResult Rms;
  bool Ok = false;  // false: fewer than two points, or all first-set points coincide
};

struct PlanePoint {
  double x;  // northing, m
  double y;  // easting, m
};

// Arithmetic means of X1, Y1, X2, Y2; all zero for an empty set.
SimilarityCentroidsResult SimilarityCentroids(std::span<const SimilarityPoint> points);

// Fits the similarity and writes VX, VY of every point. With fewer than two
// points, or when all points of the first set coincide (no rotation or scale
// can be told), the result is not Ok and the residuals are left as they
// were.
SimilarityResult FitSimilarity(std::span<SimilarityPoint> points);

// One point (x, y) of the first system in the second system.
PlanePoint ApplySimilarity(double xc1, double yc1, double xc2, double yc2, double a, double b,
                           double x, double y);
inline PlanePoint ApplySimilarity(const SimilarityResult& fit, double x, double y) {
  return ApplySimilarity(fit.Centroids.Xc1, fit.Centroids.Yc1, fit.Centroids.Xc2,
                         fit.Centroids.Yc2, fit.A, fit.B, x, y);
}

// Root-mean-square of the residuals VX, VY; the divisor is the number of
// points, not the degrees of freedom. All zero for an empty set.
SimilarityRmsResult SimilarityRms(std::span<const SimilarityPoint> points);

}  // namespace pelmorant
