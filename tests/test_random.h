// Pseudo-random numbers for the tests that try many generated cases:
// xorshift64, the same sequence on every run, so that a failure comes back.
#pragma once

#include <cstdint>

namespace pelmorant::test {

class Xorshift {
 public:
  explicit Xorshift(std::uint64_t seed) : state_(seed) {}
  std::uint64_t operator()() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  std::uint64_t state_;
};

}  // namespace pelmorant::test
