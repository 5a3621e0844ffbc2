#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tz {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinAttack = 0.002;   // s; shortest ramp in
constexpr double kMinRelease = 0.006;  // s; shortest ramp out
constexpr float kFullScale = 0.99f;    // loudest sample a clip may hold

// Removes most of the aliasing of a hard edge at phase 0 (PolyBLEP).
double Blep(double t, double dt) {
  if (dt <= 0) return 0;
  // Nonzero only within one step `dt` of the edge. At t = 0 it is -1, which pulls a square's +1 to
  // 0; just before the wrap it nears +1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

double Frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Envelope level at time t after the note starts, released at `gateOff`.
double Level(const Envelope& env, double t, double gateOff) {
  auto held = [&](double u) {
    double a = std::max<double>(env.attack, kMinAttack);
    if (u < a) return u / a;
    u -= a;
    if (u < env.decay) return 1.0 - (1.0 - env.sustain) * (u / env.decay);
    return static_cast<double>(env.sustain);
  };
  if (t < gateOff) return held(t);
  // Eases out (cubic): falls steadily at first and lands softly, so the last
  // milliseconds of a note are far under its level and a clip cut there is
  // already silent.
  double r = std::max<double>(env.release, kMinRelease);
  double k = 1.0 - (t - gateOff) / r;
  return k > 0 ? held(gateOff) * k * k * k : 0.0;
}

struct NoteSpan {
  long long start, frames;
};

// Where a note's samples go: from its start to the end of its release.
NoteSpan SpanOf(const NoteEvent& e, double secondsPerBeat, int rate) {
  const double gateOff = e.lengthBeats * secondsPerBeat * e.gate;
  const double total = gateOff + std::max<double>(e.env.release, kMinRelease);
  return {std::llround(e.startBeat * secondsPerBeat * rate), static_cast<long long>(std::ceil(total * rate))};
}

// Adds the note into `out`. Past its end the samples go into `wrapped` (from
// its start, round again for a tail longer than the loop) when there is one,
// else they are dropped.
void RenderNote(const NoteEvent& e, double secondsPerBeat, int rate, std::vector<float>& out,
                std::vector<float>* wrapped) {
  const long long frames = static_cast<long long>(out.size());
  const auto [start, n] = SpanOf(e, secondsPerBeat, rate);
  const double gateOff = e.lengthBeats * secondsPerBeat * e.gate;
  const double slideTime = std::max(gateOff, 1e-6);
  const bool steady = e.pitchFrom == e.pitchTo && !(e.vibratoDepth > 0 && e.vibratoRate > 0);
  const double steadyFreq = Frequency(e.pitchFrom);
  double phase = 0;
  double noiseClock = 0;
  uint32_t lfsr = 0x7fff;
  double noiseValue = 1;
  for (long long i = 0; i < n; ++i) {
    long long idx = start + i;
    float* slot;
    if (idx < frames) {
      slot = &out[static_cast<size_t>(idx)];
    } else {
      if (!wrapped || frames == 0) break;
      idx = (idx - frames) % frames;
      if (static_cast<size_t>(idx) >= wrapped->size()) wrapped->resize(static_cast<size_t>(idx) + 1, 0.f);
      slot = &(*wrapped)[static_cast<size_t>(idx)];
    }
    const double t = static_cast<double>(i) / rate;
    const double level = Level(e.env, t, gateOff) * e.volume;
    double f = steadyFreq;
    if (!steady) {
      double pitch = e.pitchFrom + (e.pitchTo - e.pitchFrom) * std::min(1.0, t / slideTime);
      if (e.vibratoDepth > 0) {
        // Vibrato eases in so short notes stay steady.
        pitch += e.vibratoDepth * std::min(1.0, t / 0.15) * std::sin(2 * kPi * e.vibratoRate * t);
      }
      f = Frequency(pitch);
    }
    const double dt = std::min(f / rate, 0.5);
    double s = 0;
    switch (e.wave) {
      case Wave::Square: {
        s = phase < e.duty ? 1.0 : -1.0;
        s += Blep(phase, dt);
        double p2 = phase - e.duty;
        if (p2 < 0) p2 += 1.0;
        s -= Blep(p2, dt);
        break;
      }
      case Wave::Saw: s = 2.0 * phase - 1.0 - Blep(phase, dt); break;
      case Wave::Triangle: s = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
      case Wave::Sine: s = std::sin(2 * kPi * phase); break;
      case Wave::Noise: {
        // 15-bit shift register clocked faster for higher pitches.
        noiseClock += std::min(f * 16.0, static_cast<double>(rate)) / rate;
        while (noiseClock >= 1.0) {
          noiseClock -= 1.0;
          uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1u;
          lfsr = (lfsr >> 1) | (bit << 14);
          noiseValue = (lfsr & 1u) ? 1.0 : -1.0;
        }
        s = noiseValue;
        break;
      }
    }
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    *slot += static_cast<float>(s * level);
  }
}

}  // namespace

long long SongFrames(const Song& song, int sampleRate) {
  if (sampleRate <= 0 || song.tempo <= 0) return 0;
  if (song.loop) return std::max(0LL, std::llround(song.LengthSeconds() * sampleRate));
  long long end = 0;
  const double spb = 60.0 / song.tempo;
  for (const Track& t : song.tracks)
    for (const NoteEvent& e : t.notes) {
      const NoteSpan span = SpanOf(e, spb, sampleRate);
      end = std::max(end, span.start + span.frames);
    }
  return end;
}

namespace {
constexpr size_t kBlock = 16384;  // samples per Step of the peak and convert passes
}  // namespace

SongRenderer::SongRenderer(const Song& song, int sampleRate) : _song(&song) {
  _clip.sampleRate = sampleRate;
  _clip.loop = song.loop;
  _clip.playback = song.playback;
  const long long frames = SongFrames(song, sampleRate);
  if (frames <= 0) {
    _stage = Stage::Done;
    return;
  }
  _spb = 60.0 / song.tempo;
  _mix.assign(static_cast<size_t>(frames), 0.f);
}

bool SongRenderer::Step() {
  switch (_stage) {
    case Stage::Notes: {
      const auto& tracks = _song->tracks;
      while (_track < tracks.size() && _note >= tracks[_track].notes.size()) ++_track, _note = 0;
      if (_track < tracks.size()) {
        RenderNote(tracks[_track].notes[_note++], _spb, _clip.sampleRate, _mix, _song->loop ? &_wrapped : nullptr);
        return false;
      }
      if (!_wrapped.empty()) {
        // Heard the first time through, the start has no tails on it yet.
        _intro.assign(_mix.begin(), _mix.begin() + static_cast<std::ptrdiff_t>(_wrapped.size()));
        for (size_t i = 0; i < _wrapped.size(); ++i) _mix[i] += _wrapped[i];
        _wrapped = {};
      }
      _pos = 0;
      if (_song->hasLoudness) {
        _meter = std::make_unique<LoudnessMeter>(_clip.sampleRate);
        _stage = Stage::Measure;
      } else {
        _stage = Stage::Peak;
      }
      return false;
    }
    case Stage::Measure: {
      // A loop is measured as it sounds round and round: once through to
      // settle the meter, then its blocks, the last ones wrapping to its start.
      const size_t n = _mix.size();
      const size_t total = _song->loop ? 2 * n + _meter->BlockFrames() : n;
      const size_t end = std::min(total, _pos + kBlock);
      for (; _pos < end; ++_pos) {
        if (_song->loop && _pos == n) _meter->StartBlocks(n);
        _meter->Add(_mix[_pos % n]);
      }
      if (_pos < total) return false;
      const double measured = _meter->Integrated();
      _meter.reset();
      if (measured > kSilentLufs) _gain = static_cast<float>(std::pow(10.0, (_song->loudness - measured) / 20.0));
      _stage = Stage::Peak;
      _pos = 0;
      return false;
    }
    case Stage::Peak: {
      const size_t end = std::min(_mix.size(), _pos + kBlock);
      for (; _pos < end; ++_pos) _peak = std::max(_peak, std::fabs(_mix[_pos]));
      if (_pos < _mix.size()) return false;
      for (float v : _intro) _peak = std::max(_peak, std::fabs(v));
      _gain *= static_cast<float>(std::pow(10.0, _song->gainDb / 20.0));
      // Too loud a song is scaled down rather than clipped.
      if (_peak * _gain > kFullScale) _gain = kFullScale / _peak;
      _clip.samples.resize(_mix.size());
      _stage = Stage::Convert;
      _pos = 0;
      return false;
    }
    case Stage::Convert: {
      auto convert = [this](float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v * _gain, -1.f, 1.f) * 32767.f));
      };
      const size_t end = std::min(_mix.size(), _pos + kBlock);
      for (; _pos < end; ++_pos) _clip.samples[_pos] = convert(_mix[_pos]);
      if (_pos < _mix.size()) return false;
      _clip.intro.resize(_intro.size());
      for (size_t i = 0; i < _intro.size(); ++i) _clip.intro[i] = convert(_intro[i]);
      _mix = {};
      _intro = {};
      _stage = Stage::Done;
      return true;
    }
    case Stage::Done: return true;
  }
  return true;
}

AudioClip RenderSong(const Song& song, int sampleRate) {
  SongRenderer r(song, sampleRate);
  while (!r.Step()) {
  }
  return r.Take();
}

bool WriteWav(const AudioClip& clip, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
  auto u32 = [&](uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size leaves out the 8 bytes of "RIFF" and itself: 44 header bytes less 8 is 36.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(clip.sampleRate));
  u32(static_cast<uint32_t>(clip.sampleRate * 2));
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (int16_t s : clip.samples) u16(static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}

}  // namespace tz
