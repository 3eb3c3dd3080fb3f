/*
 * Fits a plane shift, rotation and single scale between paired point sets by least squares.
 * FitSimilarity centres both sets on the means from SimilarityCentroids and sums products of the
 * centred coordinates to get A and B. It then writes each point's residual through ApplySimilarity
 * and summarises them with SimilarityRms, which reads the VX, VY just written.
 */
#include "geodesy/similarity.h"

#include <cmath>
#include <numbers>

#include "core/numbers.h"

namespace pelmorant {

SimilarityCentroidsResult SimilarityCentroids(std::span<const SimilarityPoint> points) {
  SimilarityCentroidsResult c;
  // Returning before the division keeps n from being zero.
  if (points.empty()) return c;
  for (const SimilarityPoint& p : points) {
    c.Xc1 += p.X1;
    c.Yc1 += p.Y1;
    c.Xc2 += p.X2;
    c.Yc2 += p.Y2;
  }
  const double n = static_cast<double>(points.size());
  c.Xc1 /= n;
  c.Yc1 /= n;
  c.Xc2 /= n;
  c.Yc2 /= n;
  return c;
}

SimilarityResult FitSimilarity(std::span<SimilarityPoint> points) {
  SimilarityResult fit;
  if (points.size() < 2) return fit;

  fit.Centroids = SimilarityCentroids(points);
  const SimilarityCentroidsResult& c = fit.Centroids;
  double sa = 0;
  double sb = 0;
  double ss = 0;
  for (const SimilarityPoint& p : points) {
    const double dx1 = p.X1 - c.Xc1;
    const double dy1 = p.Y1 - c.Yc1;
    const double dx2 = p.X2 - c.Xc2;
    const double dy2 = p.Y2 - c.Yc2;
    // With centred first-set d1 and second-set d2, A = sa/ss and B = sb/ss minimise Σ|d2 − R·d1|²
    // for R = [B −A; A B]. For example, (0,0)→(0,0) and (1,0)→(0,1) give sa 0.5, sb 0 and ss 0.5,
    // so A is 1, B is 0 and the scale is 1.
    sa += dx1 * dy2 - dy1 * dx2;
    sb += dx1 * dx2 + dy1 * dy2;
    ss += dx1 * dx1 + dy1 * dy1;
  }
  // All first-set points at one place (or a non-number among them): no
  // rotation or scale follows from them.
  if (!(ss > 0) || !std::isfinite(ss)) return fit;

  fit.A = sa / ss;
  fit.B = sb / ss;
  fit.Scale = std::sqrt(fit.A * fit.A + fit.B * fit.B);
  fit.RotationDeg = ArcTan2(fit.A, fit.B) * 180.0 / std::numbers::pi;

  for (SimilarityPoint& p : points) {
    const PlanePoint t = ApplySimilarity(fit, p.X1, p.Y1);
    // Residuals must be written before SimilarityRms runs, since it reads them from the points.
    p.VX = p.X2 - t.x;
    p.VY = p.Y2 - t.y;
  }
  fit.Rms = SimilarityRms(points);
  fit.Ok = true;
  return fit;
}

PlanePoint ApplySimilarity(double xc1, double yc1, double xc2, double yc2, double a, double b,
                           double x, double y) {
  return {xc2 + b * (x - xc1) - a * (y - yc1), yc2 + a * (x - xc1) + b * (y - yc1)};
}

SimilarityRmsResult SimilarityRms(std::span<const SimilarityPoint> points) {
  SimilarityRmsResult rms;
  if (points.empty()) return rms;
  double sumX = 0;
  double sumY = 0;
  for (const SimilarityPoint& p : points) {
    sumX += p.VX * p.VX;
    sumY += p.VY * p.VY;
  }
  const double n = static_cast<double>(points.size());
  rms.RmsX = std::sqrt(sumX / n);
  rms.RmsY = std::sqrt(sumY / n);
  rms.RmsTotal = std::sqrt((sumX + sumY) / n);
  return rms;
}

}  // namespace pelmorant
