// The plane similarity fit, its application and its residual statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geodesy/mmatrix.h"
#include "geodesy/similarity.h"

namespace pelmorant {
namespace {

constexpr double kLengthTolerance = 1e-8;  // m
constexpr double kAngleTolerance = 1e-8;   // degrees
constexpr double kParameterTolerance = 1e-10;  // A, B and scale (1e-10 is 0.05 µm over 500 m)

// Points of the first set moved by a known similarity.
std::vector<SimilarityPoint> Transformed(const std::vector<PlanePoint>& first, double scale,
                                         double rotationDeg, double shiftX, double shiftY) {
  const double rad = rotationDeg * std::numbers::pi / 180;
  std::vector<SimilarityPoint> points;
  for (const PlanePoint& p : first) {
    SimilarityPoint s;
    s.X1 = p.x;
    s.Y1 = p.y;
    s.X2 = shiftX + scale * (std::cos(rad) * p.x - std::sin(rad) * p.y);
    s.Y2 = shiftY + scale * (std::sin(rad) * p.x + std::cos(rad) * p.y);
    points.push_back(s);
  }
  return points;
}

TEST(PlaneSimilarity, RecoversKnownTransformations) {
  const std::vector<PlanePoint> field = {
      {5780123.456, 7501234.567}, {5780456.789, 7500987.654}, {5779876.543, 7501543.21},
      {5780300.0, 7501600.0}};
  const struct {
    const char* name;
    std::vector<PlanePoint> first;
    double scale, rotationDeg, shiftX, shiftY;
  } cases[] = {
      {"identity", field, 1, 0, 0, 0},
      {"quarter turn", field, 1, 90, 0, 0},
      {"local to 2000", {{100, 200}, {350, 180}, {220, 460}}, 1.000123, 12.5, 5780000, 7500000},
      {"half turn", {{0, 0}, {10, 0}, {0, 10}}, 0.5, 180, -3, 4},
      {"negative angle", field, 0.9999, -33.3, 12.3, -45.6},
      {"two points", {{1000, 1000}, {1100, 1000}}, 2, 90, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<SimilarityPoint> points =
        Transformed(c.first, c.scale, c.rotationDeg, c.shiftX, c.shiftY);
    const SimilarityResult fit = FitSimilarity(points);
    ASSERT_TRUE(fit.Ok) << c.name;
    EXPECT_NEAR(fit.Scale, c.scale, kParameterTolerance) << c.name;
    EXPECT_NEAR(fit.RotationDeg, c.rotationDeg, kAngleTolerance) << c.name;
    EXPECT_NEAR(fit.A, c.scale * std::sin(c.rotationDeg * std::numbers::pi / 180),
                kParameterTolerance)
        << c.name;
    EXPECT_NEAR(fit.B, c.scale * std::cos(c.rotationDeg * std::numbers::pi / 180),
                kParameterTolerance)
        << c.name;
    for (const SimilarityPoint& p : points) {
      EXPECT_NEAR(p.VX, 0, 1e-6) << c.name;
      EXPECT_NEAR(p.VY, 0, 1e-6) << c.name;
    }
    EXPECT_NEAR(fit.Rms.RmsTotal, 0, 1e-6) << c.name;
  }
}

TEST(PlaneSimilarity, QuarterTurnAboutTheCentroid) {
  // Every offset (dx, dy) from the centroid turned into (−dy, dx).
  std::vector<SimilarityPoint> points = {
      {10, 20, 0, 0, 0, 0}, {14, 20, 0, 0, 0, 0}, {12, 25, 0, 0, 0, 0}};
  const SimilarityCentroidsResult c = SimilarityCentroids(points);
  for (SimilarityPoint& p : points) {
    p.X2 = c.Xc1 - (p.Y1 - c.Yc1);
    p.Y2 = c.Yc1 + (p.X1 - c.Xc1);
  }
  const SimilarityResult fit = FitSimilarity(points);
  ASSERT_TRUE(fit.Ok);
  EXPECT_NEAR(fit.A, 1, 1e-15);
  EXPECT_NEAR(fit.B, 0, 1e-15);
  EXPECT_NEAR(fit.Scale, 1, 1e-15);
  EXPECT_NEAR(fit.RotationDeg, 90, 1e-13);
}

TEST(PlaneSimilarity, CentroidsAndApply) {
  const std::vector<SimilarityPoint> points = {{1, 2, 10, 20, 0, 0}, {3, 6, 30, 60, 0, 0},
                                               {5, 1, 50, 10, 0, 0}};
  const SimilarityCentroidsResult c = SimilarityCentroids(points);
  EXPECT_DOUBLE_EQ(c.Xc1, 3);
  EXPECT_DOUBLE_EQ(c.Yc1, 3);
  EXPECT_DOUBLE_EQ(c.Xc2, 30);
  EXPECT_DOUBLE_EQ(c.Yc2, 30);

  // x′ = xc2 + B(x − xc1) − A(y − yc1); y′ = yc2 + A(x − xc1) + B(y − yc1)
  const PlanePoint p = ApplySimilarity(1, 2, 100, 200, 0.5, 2, 4, 6);
  EXPECT_DOUBLE_EQ(p.x, 100 + 2 * 3 - 0.5 * 4);
  EXPECT_DOUBLE_EQ(p.y, 200 + 0.5 * 3 + 2 * 4);
}

// With residuals, the fit is the least-squares solution: compare it with the
// normal equations of x′ = a + b·x − c·y, y′ = d + c·x + b·y solved by the
// matrix library, and the residuals and their rms with that solution.
TEST(PlaneSimilarity, LeastSquaresWithResiduals) {
  std::vector<SimilarityPoint> points =
      Transformed({{100, 100}, {400, 120}, {380, 500}, {90, 480}, {250, 300}}, 1.0002, 3.5,
                  5800000, 7500000);
  const double noise[][2] = {{0.012, -0.008}, {-0.005, 0.011}, {0.007, 0.004}, {-0.01, -0.006},
                             {0.002, 0.003}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].X2 += noise[i][0];
    points[i].Y2 += noise[i][1];
  }

  const int n = static_cast<int>(points.size());
  TMatrix a(4, 2 * n);
  TMatrix l(1, 2 * n);
  for (int i = 0; i < n; ++i) {
    const SimilarityPoint& p = points[i];
    // Unknowns: a (x shift), d (y shift), b, c; coordinates reduced by the
    // first point to keep the normal equations well conditioned.
    const double x = p.X1 - points[0].X1;
    const double y = p.Y1 - points[0].Y1;
    a.SetItem(1, 2 * i + 1, {1, 0});
    a.SetItem(3, 2 * i + 1, {x, 0});
    a.SetItem(4, 2 * i + 1, {-y, 0});
    l.SetItem(1, 2 * i + 1, {p.X2 - points[0].X2, 0});
    a.SetItem(2, 2 * i + 2, {1, 0});
    a.SetItem(3, 2 * i + 2, {y, 0});
    a.SetItem(4, 2 * i + 2, {x, 0});
    l.SetItem(1, 2 * i + 2, {p.Y2 - points[0].Y2, 0});
  }
  TMatrix at = a;
  at.Transpose();
  TMatrix normal = at.Multiply(a);
  ASSERT_TRUE(normal.Inverse());
  const TMatrix solution = normal.Multiply(at).Multiply(l);
  const double b = solution.GetItem(1, 3).Re;
  const double c = solution.GetItem(1, 4).Re;

  const SimilarityResult fit = FitSimilarity(points);
  ASSERT_TRUE(fit.Ok);
  EXPECT_NEAR(fit.B, b, kParameterTolerance);
  EXPECT_NEAR(fit.A, c, kParameterTolerance);

  double sumX = 0;
  double sumY = 0;
  for (int i = 0; i < n; ++i) {
    const SimilarityPoint& p = points[i];
    const double x = p.X1 - points[0].X1;
    const double y = p.Y1 - points[0].Y1;
    const double vx = (p.X2 - points[0].X2) - (solution.GetItem(1, 1).Re + b * x - c * y);
    const double vy = (p.Y2 - points[0].Y2) - (solution.GetItem(1, 2).Re + c * x + b * y);
    EXPECT_NEAR(p.VX, vx, kLengthTolerance) << "point " << i;
    EXPECT_NEAR(p.VY, vy, kLengthTolerance) << "point " << i;
    sumX += vx * vx;
    sumY += vy * vy;
  }
  // The divisor is the number of points.
  EXPECT_NEAR(fit.Rms.RmsX, std::sqrt(sumX / n), kLengthTolerance);
  EXPECT_NEAR(fit.Rms.RmsY, std::sqrt(sumY / n), kLengthTolerance);
  EXPECT_NEAR(fit.Rms.RmsTotal, std::sqrt((sumX + sumY) / n), kLengthTolerance);
  EXPECT_GT(fit.Rms.RmsTotal, 0.003);
}

TEST(PlaneSimilarity, RmsDividesByThePointCount) {
  const std::vector<SimilarityPoint> points = {{0, 0, 0, 0, 3, 0}, {0, 0, 0, 0, 0, 4}};
  const SimilarityRmsResult rms = SimilarityRms(points);
  EXPECT_DOUBLE_EQ(rms.RmsX, std::sqrt(9.0 / 2));
  EXPECT_DOUBLE_EQ(rms.RmsY, std::sqrt(16.0 / 2));
  EXPECT_DOUBLE_EQ(rms.RmsTotal, std::sqrt(25.0 / 2));
}

// Too few points, or a first set without extent: the fit fails, nothing is
// divided by zero and the residuals stay as they were.
TEST(PlaneSimilarity, DegenerateSetsFail) {
  const double nan = std::nan("");
  const struct {
    const char* name;
    std::vector<SimilarityPoint> points;
  } cases[] = {
      {"no point", {}},
      {"one point", {{1, 2, 3, 4, 7, 7}}},
      {"coinciding first set", {{5, 5, 1, 2, 7, 7}, {5, 5, 3, 4, 7, 7}, {5, 5, 6, 1, 7, 7}}},
      {"non-number", {{nan, 5, 1, 2, 7, 7}, {6, 5, 3, 4, 7, 7}}},
  };
  for (auto c : cases) {
    const SimilarityResult fit = FitSimilarity(c.points);
    EXPECT_FALSE(fit.Ok) << c.name;
    EXPECT_TRUE(std::isfinite(fit.A) && std::isfinite(fit.B) && std::isfinite(fit.Scale))
        << c.name;
    for (const SimilarityPoint& p : c.points) {
      EXPECT_EQ(p.VX, 7) << c.name;
      EXPECT_EQ(p.VY, 7) << c.name;
    }
  }
}

}  // namespace
}  // namespace pelmorant
