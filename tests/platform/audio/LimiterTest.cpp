#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/Limiter.h"

namespace tz {
namespace {

constexpr float kCeiling = 28000;
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::vector<int16_t> Limit(Limiter& l, const std::vector<float>& in, int chunk = 256) {
  std::vector<int16_t> out(in.size());
  for (size_t i = 0; i < in.size(); i += static_cast<size_t>(chunk))
    l.Process(in.data() + i, out.data() + i, static_cast<int>(std::min<size_t>(chunk, in.size() - i)));
  return out;
}

// A little noise-like signal: the same every run.
std::vector<float> Wobble(size_t n, float amplitude) {
  std::vector<float> s(n);
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    s[i] = amplitude * (static_cast<float>(x >> 8) / float(1 << 24) * 2 - 1);
  }
  return s;
}

// Under the ceiling it changes nothing but the time.
TEST(Limiter, UnderTheCeilingOnlyLate) {
  Limiter l(kCeiling, 0.08, kRate);
  const std::vector<float> in = Wobble(5000, kCeiling - 1);
  const std::vector<int16_t> out = Limit(l, in);
  for (int i = 0; i < Limiter::kDelay; ++i) ASSERT_EQ(out[i], 0) << i;
  for (size_t i = 0; i + Limiter::kDelay < in.size(); ++i) ASSERT_EQ(out[i + Limiter::kDelay], std::lrint(in[i])) << i;
  EXPECT_EQ(l.Gain(), 1);
}

// Nothing gets over the ceiling, however loud and sudden; and the gain comes
// back all the way once the loud part is over.
TEST(Limiter, HoldsTheCeilingAndRecovers) {
  struct Case {
    const char* name;
    std::vector<float> loud;
  } cases[] = {
      {"spike", [] { std::vector<float> s(100, 0.f); s[50] = 100000; return s; }()},
      {"step", std::vector<float>(3000, 60000.f)},
      {"square", [] { std::vector<float> s(4000); for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 50000.f : -50000.f; return s; }()},
      {"sine", [] { std::vector<float> s(8000); for (size_t i = 0; i < s.size(); ++i) s[i] = float(90000 * std::sin(2 * kPi * 440 * double(i) / kRate)); return s; }()},
      {"noise", Wobble(6000, 130000)},
  };
  for (const Case& c : cases) {
    for (int chunk : {1, 7, 256}) {
      Limiter l(kCeiling, 0.08, kRate);
      std::vector<float> in = Wobble(1000, 10000);
      in.insert(in.end(), c.loud.begin(), c.loud.end());
      const std::vector<float> quiet = Wobble(2 * kRate, 10000);
      const size_t quietFrom = in.size();
      in.insert(in.end(), quiet.begin(), quiet.end());
      const std::vector<int16_t> out = Limit(l, in, chunk);
      for (int16_t s : out) ASSERT_LE(std::abs(int(s)), int(kCeiling) + 1) << c.name << " chunk " << chunk;
      // The last half second: as it went in again.
      for (size_t i = in.size() - kRate / 2; i < in.size(); ++i)
        ASSERT_EQ(out[i], std::lrint(in[i - Limiter::kDelay])) << c.name << " chunk " << chunk << " sample " << i;
      EXPECT_GT(quietFrom, 0u);
    }
  }
}

// The gain glides: a tone turning loud comes out with steps hardly bigger
// than its own at the ceiling (a gain that jumped would step by thousands).
TEST(Limiter, GainGlidesWithoutSteps) {
  Limiter l(kCeiling, 0.08, kRate);
  std::vector<float> in(kRate / 2);
  for (size_t i = 0; i < in.size(); ++i)
    in[i] = float((i < in.size() / 2 ? 10000 : 56000) * std::sin(2 * kPi * 220 * double(i) / kRate));
  const std::vector<int16_t> out = Limit(l, in);
  const double ownStep = kCeiling * 2 * kPi * 220 / kRate;
  int most = 0;
  for (size_t i = 1; i < out.size(); ++i) most = std::max(most, std::abs(out[i] - out[i - 1]));
  EXPECT_LT(most, ownStep * 1.5);
}

}  // namespace
}  // namespace tz
