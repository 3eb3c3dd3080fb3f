// Helpers of the point tests: a fresh temporary folder, a collecting sink,
// and a builder of fixed-length binary records.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "points/point_file.h"

#include "temp_folder.h"

namespace pelmorant::test {

struct Pt {
  std::string nr;
  std::string code;
  double x = kNoValue;
  double y = kNoValue;
  double h = kNoValue;
};

// Collects the delivered points.
struct Collected {
  std::vector<Pt> points;
  PointSink Sink() {
    return [this](std::string_view nr, std::string_view code, double x, double y, double h) {
      points.push_back({std::string(nr), std::string(code), x, y, h});
    };
  }
};

// Compares a coordinate: both missing, or equal within `tolM` metres.
inline void ExpectCoord(double expected, double actual, double tolM, const std::string& what) {
  if (expected == kNoValue) {
    EXPECT_EQ(actual, kNoValue) << what << " should be missing";
  } else {
    EXPECT_NEAR(actual, expected, tolM) << what;
  }
}

inline void ExpectPoint(const Pt& expected, const Pt& actual, const std::string& where) {
  constexpr double kTolM = 1e-9;
  EXPECT_EQ(actual.nr, expected.nr) << where << ": number";
  EXPECT_EQ(actual.code, expected.code) << where << ": code";
  ExpectCoord(expected.x, actual.x, kTolM, where + ": X");
  ExpectCoord(expected.y, actual.y, kTolM, where + ": Y");
  ExpectCoord(expected.h, actual.h, kTolM, where + ": H");
}

// The shared temporary folder with the two shortcuts the point tests use.
class FixtureFolder : public TempFolder {
 public:
  std::string Write(const std::string& name, std::string_view bytes) const {
    test::WriteBytes(path() / name, bytes);
    return PathOf(name);
  }
  std::string PathOf(const std::string& name) const { return (path() / name).string(); }
};

// One fixed-length record, filled with a byte that is not zero so that a
// reader that reads the wrong bytes shows it.
class Record {
 public:
  explicit Record(std::size_t size, char fill = '\x7E') : bytes_(size, fill) {}

  Record& Double(std::size_t offset, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < 8; ++i)
      bytes_.at(offset + i) = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return *this;
  }
  // Counted text: the length byte (`declared`, the text's length when < 0)
  // and the characters; the rest of the field keeps the fill.
  Record& Counted(std::size_t offset, std::string_view text, int declared = -1) {
    bytes_.at(offset) = static_cast<char>(declared < 0 ? static_cast<int>(text.size()) : declared);
    for (std::size_t i = 0; i < text.size(); ++i) bytes_.at(offset + 1 + i) = text[i];
    return *this;
  }
  // Zero-ended text: the characters and, when room is left, a zero byte.
  Record& ZeroEnded(std::size_t offset, std::size_t size, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) bytes_.at(offset + i) = text[i];
    if (text.size() < size) bytes_.at(offset + text.size()) = '\0';
    return *this;
  }
  Record& Byte(std::size_t offset, char c) {
    bytes_.at(offset) = c;
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace pelmorant::test
