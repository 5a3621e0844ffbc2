#pragma once
// Keeps the mix under a ceiling without clipping it: a gain follower that
// looks a little ahead. For every sample it works out the gain that would
// keep it under the ceiling, takes the smallest over the look-ahead, lets it
// recover slowly (the release) and glides into it over the look-ahead, so
// the gain is down before a loud sample goes out and never jumps. A mix that
// stays under the ceiling comes out exactly as it went in, only later by
// kDelay samples. Never allocates.
#include <array>
#include <cstdint>

namespace tz {

class Limiter {
 public:
  static constexpr int kLookahead = 64;  // samples, about 1.5 ms at 44.1 kHz
  static constexpr int kDelay = kLookahead - 1;

  // `ceiling` in the units of the samples (32768 = full scale).
  Limiter(float ceiling, double releaseSeconds, int sampleRate);
  // `in` is the summed mix, `out` gets it kDelay samples later, limited.
  void Process(const float* in, int16_t* out, int frames);
  // Forgets what it was holding back: silence and no gain reduction.
  void Reset();
  // Gain applied to the last sample sent out (1: not limiting).
  double Gain() const { return _gain; }

 private:
  float _ceiling;
  double _recover;  // share of the way back to 1 per sample
  std::array<float, kLookahead> _input{};   // the last kLookahead samples in
  std::array<double, kLookahead> _held{};   // the last kLookahead gains before gliding
  double _heldSum = kLookahead;
  // The smallest needed gain of the last kLookahead samples: a queue of
  // (sample number, gain) with rising gains.
  std::array<uint64_t, kLookahead> _minAt{};
  std::array<double, kLookahead> _minGain{};
  int _minFront = 0, _minCount = 0;
  uint64_t _t = 0;
  double _envelope = 1;
  double _gain = 1;
};

}  // namespace tz
