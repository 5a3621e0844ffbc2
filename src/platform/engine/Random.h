#pragma once
// Seedable random numbers: the same seed gives the same game.
#include <cstdint>
#include <random>

namespace tz {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : _gen(seed) {}
  void Seed(uint64_t seed) { _gen.seed(seed); }
  // Whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(_gen);
  }
  // Float in [min, max], both ends included.
  float Range(float min, float max) {
    if (max <= min) return min;
    float t = static_cast<float>(_gen() - _gen.min()) / static_cast<float>(_gen.max() - _gen.min());
    return min + (max - min) * t;
  }
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 _gen;
};

}  // namespace tz
