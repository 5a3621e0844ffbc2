#pragma once
// Loudness as ears judge it, for setting levels: K-weighted mean square in
// 400 ms blocks every 100 ms (a shelf lifting the highs by 4 dB above about
// 1.7 kHz, then a high-pass at 38 Hz), gated (blocks under -70 LUFS, then those
// more than 10 LU under the mean of the rest, are left out), in LUFS: a
// full-scale 1 kHz sine reads -3 LUFS. Mono; 1 is full scale.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tz {

// Reading of a silent or empty signal.
inline constexpr double kSilentLufs = -200;

// Measures a signal fed a sample at a time (so a caller can feed it in
// slices). Blocks are counted from the last StartBlocks; what comes before
// only settles the filters.
class LoudnessMeter {
 public:
  explicit LoudnessMeter(int sampleRate);
  // Blocks begin here; no block starting `limit` samples after this point or
  // later is kept (a loop's blocks wrap past its end but start inside it).
  void StartBlocks(size_t limit = SIZE_MAX);
  void Add(float sample);
  // Gated mean over the blocks; a signal shorter than one block counts as one
  // block with silence after it.
  double Integrated() const;
  // The loudest block, the same padding.
  double MaxMomentary() const;
  size_t BlockFrames() const { return _block; }

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  std::vector<double> Blocks() const;

  Biquad _shelf, _highPass;
  size_t _block, _step;
  std::vector<float> _ring;  // the last block's squares
  size_t _pos = 0;           // samples since StartBlocks
  size_t _limit = SIZE_MAX;
  double _window = 0;        // sum of _ring
  std::vector<double> _blocks;  // mean square of each whole block
};

// The whole signal at once. A looping signal is measured as it sounds played
// round and round: the filters run in over one pass first, and the blocks
// wrap from its end to its start.
double IntegratedLoudness(std::span<const float> samples, int sampleRate, bool looping = false);
double MaxMomentaryLoudness(std::span<const float> samples, int sampleRate);
// 16-bit samples (32768 = full scale).
double IntegratedLoudness(std::span<const int16_t> samples, int sampleRate, bool looping = false);
double MaxMomentaryLoudness(std::span<const int16_t> samples, int sampleRate);

}  // namespace tz
