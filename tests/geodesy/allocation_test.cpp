// Converting one point allocates nothing: the conversions run in loops over
// millions of points. The global allocation functions of this test program
// count the calls while a test asks them to.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "geodesy/geodesy.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* CountedAllocate(std::size_t size) {
  if (counting.load()) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace pelmorant {
namespace {

TEST(GeodesyAllocations, ConvertingAPointAllocatesNothing) {
  Geodesy geodesy;
  ASSERT_TRUE(geodesy.SetSourceSystem("1965/1"));
  ASSERT_TRUE(geodesy.SetTargetSystem("1992"));
  Geodesy plain;
  ASSERT_TRUE(plain.SetSourceSystem("2000/7"));

  double sink = 0;
  allocations = 0;
  counting = true;
  for (int i = 0; i < 100; ++i) {
    const LatLon a = geodesy.GridToGeodetic(5397493.451 + i, 4631026.273 - i);
    const LatLon b = plain.GridToGeodetic(5762899.772 + i, 7500000.0 + i);
    const Cartesian c = geodesy.GeodeticToCartesian(a.latDeg, a.lonDeg, 100);
    const Geodetic d = geodesy.CartesianToGeodetic(c.x, c.y, c.z);
    sink += b.latDeg + d.heightM;
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_TRUE(std::isfinite(sink));

  // The counter itself works.
  counting = true;
  auto* probe = new int(5);
  counting = false;
  delete probe;
  EXPECT_EQ(allocations.load(), 1);
}

}  // namespace
}  // namespace pelmorant
