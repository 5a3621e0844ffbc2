#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace tz {

Limiter::Limiter(float ceiling, double releaseSeconds, int sampleRate)
    : _ceiling(ceiling),
      _recover(1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 1e-3) * std::max(sampleRate, 1)))) {
  Reset();
}

void Limiter::Reset() {
  _input.fill(0.f);
  _held.fill(1.0);
  _heldSum = kLookahead;
  _minFront = _minCount = 0;
  _t = 0;
  _envelope = 1;
  _gain = 1;
}

void Limiter::Process(const float* in, int16_t* out, int frames) {
  constexpr int L = kLookahead;
  for (int i = 0; i < frames; ++i, ++_t) {
    const float x = in[i];
    const float a = std::fabs(x);
    const double need = a > _ceiling ? static_cast<double>(_ceiling) / a : 1.0;
    // The smallest need over samples t-L+1..t.
    while (_minCount > 0 && _minGain[(_minFront + _minCount - 1) % L] >= need) --_minCount;
    const int back = (_minFront + _minCount) % L;
    _minAt[back] = _t;
    _minGain[back] = need;
    ++_minCount;
    while (_minAt[_minFront] + L <= _t) _minFront = (_minFront + 1) % L, --_minCount;
    const double least = _minGain[_minFront];
    // Down at once to what the look-ahead needs, back up slowly.
    _envelope = std::min(least, _envelope + (1.0 - _envelope) * _recover);
    if (_envelope > 1.0 - 1e-7) _envelope = 1.0;
    // Glide: the mean of the last L envelope values. Each of them is at most
    // the need of the sample going out now (all their windows hold it).
    const size_t slot = static_cast<size_t>(_t % L);
    _heldSum += _envelope - _held[slot];
    _held[slot] = _envelope;
    _gain = std::min(1.0, _heldSum / L);
    _input[slot] = x;
    const float delayed = _input[static_cast<size_t>((_t + 1) % L)];  // sample t-L+1
    const double y = std::clamp(static_cast<double>(delayed) * _gain, -32768.0, 32767.0);
    out[i] = static_cast<int16_t>(std::lrint(y));
  }
  // Sums of many small steps drift: start again from the exact sum.
  double sum = 0;
  for (double h : _held) sum += h;
  _heldSum = sum;
}

}  // namespace tz
