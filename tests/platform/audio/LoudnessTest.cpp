#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Loudness.h"

namespace tz {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> Sine(double hz, double dbfs, double seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  const double a = std::pow(10.0, dbfs / 20.0);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(a * std::sin(2 * kPi * hz * double(i) / kRate));
  return s;
}

std::vector<float> Then(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Known readings: a 1 kHz sine at full scale reads -3.01 LUFS in one channel;
// the weighting (already +0.7 dB at 1 kHz) lifts the highs to about +4 dB and
// takes the bass down: -1.2 dB at 100 Hz, -12 dB at 20 Hz.
TEST(Loudness, SinesReadAsTheWeightingSays) {
  EXPECT_NEAR(IntegratedLoudness(Sine(997, 0, 3), kRate), -3.01, 0.05);
  EXPECT_NEAR(IntegratedLoudness(Sine(997, -20, 3), kRate), -23.01, 0.05);
  const double at1k = IntegratedLoudness(Sine(1000, -20, 3), kRate);
  const double at10k = IntegratedLoudness(Sine(10000, -20, 3), kRate);
  const double at100 = IntegratedLoudness(Sine(100, -20, 3), kRate);
  const double at20 = IntegratedLoudness(Sine(20, -20, 3), kRate);
  EXPECT_NEAR(at10k - at1k, 3.3, 0.2);
  EXPECT_NEAR(at100 - at1k, -1.85, 0.2);
  EXPECT_LT(at20 - at1k, -9);
  EXPECT_EQ(IntegratedLoudness(std::vector<float>(kRate, 0.f), kRate), kSilentLufs);
  EXPECT_EQ(IntegratedLoudness(std::vector<float>{}, kRate), kSilentLufs);
}

// Silence and much quieter passages are gated out of the mean; the loudest
// block is the momentary reading; 16-bit samples read as floats do.
TEST(Loudness, GatesOutSilenceAndQuietParts) {
  const double tone = IntegratedLoudness(Sine(997, -20, 5), kRate);
  // (The blocks across the end, partly silent, still count.)
  EXPECT_NEAR(IntegratedLoudness(Then(Sine(997, -20, 5), std::vector<float>(5 * kRate, 0.f)), kRate), tone, 0.2);
  EXPECT_NEAR(IntegratedLoudness(Then(Sine(997, -20, 5), Sine(997, -40, 5)), kRate), tone, 0.3);
  // Not gated: 5 s 10 dB under, a mean well below the loud part.
  EXPECT_LT(IntegratedLoudness(Then(Sine(997, -20, 5), Sine(997, -28, 5)), kRate), tone - 2);
  EXPECT_NEAR(MaxMomentaryLoudness(Then(Sine(997, -40, 3), Sine(997, -20, 1)), kRate), tone, 0.05);
  std::vector<float> f = Sine(997, -12, 2);
  std::vector<int16_t> pcm(f.size());
  for (size_t i = 0; i < f.size(); ++i) pcm[i] = static_cast<int16_t>(std::lrint(f[i] * 32768.f));
  EXPECT_NEAR(IntegratedLoudness(pcm, kRate), IntegratedLoudness(f, kRate), 0.01);
}

// A sound shorter than a block counts over a whole block; a loop, played
// round and round, is as loud as it sounds even when shorter than a block.
TEST(Loudness, ShortSoundsAndLoops) {
  const std::vector<float> quarter = Sine(1000, -20, 0.25);  // a whole number of periods
  EXPECT_NEAR(MaxMomentaryLoudness(quarter, kRate), -23.01 + 10 * std::log10(0.25 / 0.4), 0.15);
  EXPECT_NEAR(IntegratedLoudness(quarter, kRate, true), -23.01, 0.05);
  // A loop's seam counts: a loud second half that wraps onto the start.
  const std::vector<float> halves = Then(Sine(1000, -40, 2), Sine(1000, -20, 2));
  EXPECT_NEAR(IntegratedLoudness(halves, kRate, true), IntegratedLoudness(halves, kRate), 0.3);
}

}  // namespace
}  // namespace tz
