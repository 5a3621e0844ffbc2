/*
 * Measures how loud a sound is, in LUFS. Each sample passes through two filters that imitate
 * hearing, is squared and enters a sliding 0.4 s window, whose mean is stored as a block every 0.1
 * s. Integrated averages the blocks that pass its gates, and MaxMomentary takes the loudest one.
 * The free functions run a fresh meter over a whole sound.
 */
#include "platform/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <type_traits>

namespace tz {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAbsoluteGate = -70;  // LUFS
constexpr double kRelativeGate = -10;  // LU under the mean of the blocks above the absolute gate

double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : kSilentLufs; }

template <typename T>
float ToFloat(T s) {
  if constexpr (std::is_same_v<T, int16_t>)
    return static_cast<float>(s) / 32768.f;
  else
    return s;
}

// A loop is measured as if it never stopped, so blocks starting near its end run on into its
// beginning. At 44100 Hz, a 1 s loop gets 10 blocks, starting at 0, 4410 and so on to 39690; the
// limit keeps out a start at 44100, which would count the beginning twice.
template <typename T>
void Feed(LoudnessMeter& m, std::span<const T> s, bool looping) {
  if (looping && !s.empty()) {
    for (T x : s) m.Add(ToFloat(x));  // the filters settle as at the second time round
    m.StartBlocks(s.size());
    const size_t total = s.size() + m.BlockFrames();
    for (size_t i = 0; i < total; ++i) m.Add(ToFloat(s[i % s.size()]));
    return;
  }
  m.StartBlocks();
  for (T x : s) m.Add(ToFloat(x));
}

}  // namespace

LoudnessMeter::LoudnessMeter(int sampleRate) {
  const double fs = sampleRate > 0 ? sampleRate : 44100;
  {
    // High shelf: +4 dB above about 1.7 kHz, the head's effect on the highs.
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / fs);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    _shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
              2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  {
    // High-pass: the lowest bass counts for little.
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / fs);
    const double a0 = 1.0 + k / q + k * k;
    _highPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  // At 44100 Hz a block is 17640 samples and a step 4410, so neighbouring blocks share three
  // quarters of their samples.
  _block = static_cast<size_t>(std::llround(fs * 0.4));
  _step = static_cast<size_t>(std::llround(fs * 0.1));
  _ring.assign(_block, 0.f);
  StartBlocks();
}

// Leaves the filters' state alone, which Feed relies on after its settling pass over a loop.
void LoudnessMeter::StartBlocks(size_t limit) {
  std::fill(_ring.begin(), _ring.end(), 0.f);
  _window = 0;
  _pos = 0;
  _limit = limit;
  _blocks.clear();
}

void LoudnessMeter::Add(float sample) {
  const double y = _highPass.Run(_shelf.Run(sample));
  const float sq = static_cast<float>(y * y);
  float& slot = _ring[_pos % _block];
  // The slot holds the square from one block earlier, so the sum follows the window without being
  // added up anew. Rounding can leave it slightly below zero, hence the clamp where it is read.
  _window += static_cast<double>(sq) - slot;
  slot = sq;
  ++_pos;
  if (_pos >= _block) {
    const size_t start = _pos - _block;
    if (start % _step == 0 && start < _limit) _blocks.push_back(std::max(0.0, _window) / static_cast<double>(_block));
  }
}

// A steady 0.1 s sound therefore reads about 6 dB lower than the same sound lasting a full block.
std::vector<double> LoudnessMeter::Blocks() const {
  if (!_blocks.empty() || _pos == 0) return _blocks;
  // Shorter than a block: what there is, over a block's length.
  return {std::max(0.0, _window) / static_cast<double>(_block)};
}

// Blocks at -20, -40 and -80 LUFS show both passes: the first drops -80 and averages the others'
// energy to about -23, which sets the second gate near -33. That drops -40, and the result is -20.
double LoudnessMeter::Integrated() const {
  const std::vector<double> blocks = Blocks();
  auto meanOver = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double z : blocks)
      if (Lufs(z) > gate) sum += z, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double absolute = meanOver(kAbsoluteGate);
  if (absolute <= 0) return kSilentLufs;
  return Lufs(meanOver(Lufs(absolute) + kRelativeGate));
}

double LoudnessMeter::MaxMomentary() const {
  const std::vector<double> blocks = Blocks();
  return blocks.empty() ? kSilentLufs : Lufs(*std::max_element(blocks.begin(), blocks.end()));
}

double IntegratedLoudness(std::span<const float> samples, int sampleRate, bool looping) {
  LoudnessMeter m(sampleRate);
  Feed(m, samples, looping);
  return m.Integrated();
}

double MaxMomentaryLoudness(std::span<const float> samples, int sampleRate) {
  LoudnessMeter m(sampleRate);
  Feed(m, samples, false);
  return m.MaxMomentary();
}

double IntegratedLoudness(std::span<const int16_t> samples, int sampleRate, bool looping) {
  LoudnessMeter m(sampleRate);
  Feed(m, samples, looping);
  return m.Integrated();
}

double MaxMomentaryLoudness(std::span<const int16_t> samples, int sampleRate) {
  LoudnessMeter m(sampleRate);
  Feed(m, samples, false);
  return m.MaxMomentary();
}

}  // namespace tz
