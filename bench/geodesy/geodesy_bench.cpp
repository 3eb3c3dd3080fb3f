// Points per second of the grid and cartesian conversions.
#include <benchmark/benchmark.h>

#include <array>

#include "geodesy/geodesy.h"

namespace {

using pelmorant::Geodesy;

// A handful of points spread over a zone, cycled so that the branch
// predictor and the caches see realistic, varying input.
template <std::size_t N>
struct PlanePoints {
  std::array<double, N> x;
  std::array<double, N> y;
};

template <std::size_t N>
PlanePoints<N> Spread(double x0, double y0, double spanM) {
  PlanePoints<N> p{};
  for (std::size_t i = 0; i < N; ++i) {
    // Each offset is a fraction in [-0.5, 0.5) of spanM, so points fall within ±spanM/2 of (x0,
    // y0); for N = 256, i = 1 gives 37/256 − 0.5 ≈ −0.355. Because 37 and 61 are odd, multiplying
    // by them permutes 0..255 when N is 256, so every i gets a distinct fraction and x and y
    // follow different orders.
    p.x[i] = x0 + spanM * (static_cast<double>((i * 37) % N) / N - 0.5);
    p.y[i] = y0 + spanM * (static_cast<double>((i * 61) % N) / N - 0.5);
  }
  return p;
}

void RunGridToGeodetic(benchmark::State& state, const char* system, double x0, double y0) {
  Geodesy geodesy;
  geodesy.SetSourceSystem(system);
  // A span of 400000 spreads the points up to 200 000 on either side of the centre on each axis.
  const auto points = Spread<256>(x0, y0, 400000);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(geodesy.GridToGeodetic(points.x[i], points.y[i]));
    // The mask wraps i from 255 back to 0; it matches the array only because Spread<256> holds
    // exactly 256 points, a power of two.
    i = (i + 1) & 255;
  }
  // One conversion per iteration, so items processed equals the iteration count.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Plain transverse Mercator.
void BM_GridToGeodetic_1992(benchmark::State& state) {
  RunGridToGeodetic(state, "1992", 459309.209, 500000.0);
}
void BM_GridToGeodetic_2000_7(benchmark::State& state) {
  RunGridToGeodetic(state, "2000/7", 5762899.772, 7500000.0);
}
// Stereographic step before the transverse Mercator.
void BM_GridToGeodetic_1965_1(benchmark::State& state) {
  RunGridToGeodetic(state, "1965/1", 5467000.0, 4637000.0);
}
void BM_GridToGeodetic_GUGiK80(benchmark::State& state) {
  RunGridToGeodetic(state, "GUGiK-80", 500000.0, 500000.0);
}

void BM_GeodeticToCartesian(benchmark::State& state) {
  Geodesy geodesy;
  geodesy.SetSourceSystem("1992");
  std::array<double, 256> lat{};
  std::array<double, 256> lon{};
  for (std::size_t i = 0; i < 256; ++i) {
    // Latitudes fall in [49, 55) and longitudes in [14, 24), in the same shuffled orders as
    // Spread.
    lat[i] = 49.0 + 6.0 * static_cast<double>((i * 37) % 256) / 256;
    lon[i] = 14.0 + 10.0 * static_cast<double>((i * 61) % 256) / 256;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(geodesy.GeodeticToCartesian(lat[i], lon[i], 150.0));
    i = (i + 1) & 255;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_CartesianToGeodetic(benchmark::State& state) {
  Geodesy geodesy;
  geodesy.SetSourceSystem("1992");
  geodesy.SetTargetSystem("1992");
  std::array<pelmorant::Cartesian, 256> points{};
  for (std::size_t i = 0; i < 256; ++i) {
    // The inputs are converted once here, outside the timed loop, so only CartesianToGeodetic is
    // measured.
    points[i] = geodesy.GeodeticToCartesian(49.0 + 6.0 * static_cast<double>((i * 37) % 256) / 256,
                                            14.0 + 10.0 * static_cast<double>((i * 61) % 256) / 256,
                                            150.0);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const pelmorant::Cartesian& c = points[i];
    benchmark::DoNotOptimize(geodesy.CartesianToGeodetic(c.x, c.y, c.z));
    i = (i + 1) & 255;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_GridToGeodetic_1992);
BENCHMARK(BM_GridToGeodetic_2000_7);
BENCHMARK(BM_GridToGeodetic_1965_1);
BENCHMARK(BM_GridToGeodetic_GUGiK80);
BENCHMARK(BM_GeodeticToCartesian);
BENCHMARK(BM_CartesianToGeodetic);
