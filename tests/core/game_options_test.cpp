// The player's settings: stored values read within their range, presses step
// and wrap, and every setting reaches the part of the game it drives at once.
#include <gtest/gtest.h>

#include "core/GameOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Log.h"
#include "platform/framework/CameraController.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ScreenFlash.h"
#include "platform/services/Localization.h"

namespace opt = tazu::options;

namespace {

// No scene is built: the options need just an engine with a store behind it. Several of the values
// they drive are static and not tied to this engine, so tests compare against a reading taken
// before or switch a setting back.
class GameOptionsTest : public ::testing::Test {
 protected:
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;
};

TEST_F(GameOptionsTest, StoredValuesReadWithinRange) {
  struct Case {
    const opt::IntOption* o;
    int stored;
    int read;
  } cases[] = {{&opt::kMusicVolume, 250, 100}, {&opt::kMusicVolume, -4, 0}, {&opt::kTouchSize, 10, 48},
               {&opt::kTouchSize, 72, 72},     {&opt::kGameSpeed, 20, 60},  {&opt::kCameraZoom, 9, 2}};
  // Values outside the range are pulled to its nearest end when read: 250 becomes 100 and -4
  // becomes 0. The 72 lies inside and comes back unchanged.
  for (const Case& c : cases) {
    store.SetInt(c.o->key, c.stored);
    EXPECT_EQ(opt::Get(*c.o), c.read) << c.o->key << " " << c.stored;
  }
  // The wrong type reads as the default.
  store.SetString(opt::kEffectsVolume.key, "loud");
  EXPECT_EQ(opt::Get(opt::kEffectsVolume), opt::kEffectsVolume.def);
  store.SetString(opt::kLanguageKey, "fr");
  EXPECT_EQ(opt::Language(), "");
  store.SetString(opt::kTouchMovedKey, "Jump:1;x");
  // The first entry has one offset instead of two and the second has none, so nothing is kept from
  // the text.
  EXPECT_TRUE(opt::TouchMoved().empty());
}

TEST_F(GameOptionsTest, CycleStepsWrapsAndSaves) {
  EXPECT_EQ(opt::Cycle(opt::kTouchSize), 64);  // from the default 56
  store.SetInt(opt::kTouchSize.key, 90);        // between steps: on to the next one
  EXPECT_EQ(opt::Cycle(opt::kTouchSize), 96);
  EXPECT_EQ(opt::Cycle(opt::kTouchSize), 48);   // wraps
  EXPECT_EQ(store.GetInt(opt::kTouchSize.key), 48);
  EXPECT_EQ(opt::Cycle(opt::kExtraLives), 3);
  // The language starts unset, and the cycle runs through "es" and "en" and back to unset.
  EXPECT_EQ(opt::CycleLanguage(), "es");
  EXPECT_EQ(opt::CycleLanguage(), "en");
  EXPECT_EQ(opt::CycleLanguage(), "");
}

TEST_F(GameOptionsTest, SettingsTakeEffectAtOnce) {
  opt::Set(opt::kVibration, 0);
  EXPECT_FALSE(tz::Haptics::enabled);
  // The counter is static, so the test remembers its value and checks the difference.
  int before = tz::Haptics::played;
  tz::rumble::Hit();
  EXPECT_EQ(tz::Haptics::played, before);
  opt::Set(opt::kVibration, 1);
  tz::rumble::Hit();
  EXPECT_EQ(tz::Haptics::played, before + 1);

  opt::Set(opt::kReduceFlashing, 1);
  tz::ScreenFlash::Trigger(tz::Tint{1, 1, 1, 1}, 0.1f);
  EXPECT_LE(tz::ScreenFlash::Current().alpha, tz::ScreenFlash::kReducedAlpha);
  opt::Set(opt::kReduceFlashing, 0);
  tz::ScreenFlash::Trigger(tz::Tint{1, 1, 1, 1}, 0.1f);
  EXPECT_FLOAT_EQ(tz::ScreenFlash::Current().alpha, 1);

  opt::Set(opt::kReduceShake, 1);
  tz::CameraShake::Trigger(1.0f, 1.0f);
  // This is an upper bound and not the exact offset. A shift of 1 on both axes has a length of
  // about 1.41, which 1.5 still covers before scaling.
  EXPECT_LE(tz::CameraShake::Offset().Length(), 1.5f * tz::CameraShake::kReducedScale);

  opt::Set(opt::kCameraZoom, 1);
  EXPECT_EQ(tz::CameraController::viewZoom, 1);
  opt::Set(opt::kCameraZoom, 2);
  EXPECT_EQ(tz::CameraController::viewZoom, 2);

  opt::Set(opt::kGameSpeed, 70);
  EXPECT_FLOAT_EQ(engine.time().gameSpeed, 0.7f);
  // The speed is stored as a percentage, so 70 becomes 0.7 at once, but the frame's delta follows
  // at the next tick. The unscaled delta must keep its full length.
  engine.Tick();
  EXPECT_FLOAT_EQ(engine.time().deltaTime, tz::Time::kFixedDelta * 0.7f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, tz::Time::kFixedDelta);

  opt::SetLanguage("es");
  EXPECT_EQ(tz::Localization::Language(), "es");
  opt::SetLanguage("en");
  EXPECT_EQ(tz::Localization::Language(), "en");
}

TEST_F(GameOptionsTest, AssistsAndTouchOffsets) {
  EXPECT_FALSE(opt::AnyAssist());
  for (const opt::IntOption* o : {&opt::kGameSpeed, &opt::kExtraLives, &opt::kInvincible}) {
    opt::Cycle(*o);
    EXPECT_TRUE(opt::AnyAssist()) << o->key;
    // Each option goes back to its default so that the next one has to turn the assist on by
    // itself.
    opt::Set(*o, o->def);
  }
  opt::SetTouchMoved({{"Jump", -12, 4}, {"Left", 3, 0}});
  // Entries are joined by semicolons as name, colon, dx, comma, dy; reading the same text back
  // must give both entries in order, with the minus sign and the zero intact.
  EXPECT_EQ(store.GetString(opt::kTouchMovedKey), "Jump:-12,4;Left:3,0");
  auto moved = opt::TouchMoved();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].name, "Jump");
  EXPECT_EQ(moved[0].dx, -12);
  EXPECT_EQ(moved[1].dy, 0);
}

}  // namespace

namespace {

// A key moved to a game button is stored under the button's own key and reaches
// the key tables; a button that had that key takes the old one; the keys the
// game keeps, and buttons the chooser does not list, are refused.
TEST_F(GameOptionsTest, KeysMoveSwapAndRefuse) {
  EXPECT_EQ(opt::KeyOf("Jump"), "C");
  const uint64_t v0 = engine.Get<tz::KeyRemap>().version;
  EXPECT_TRUE(opt::SetKeyOf("Jump", "K"));
  EXPECT_EQ(store.GetString("settings.key.Jump"), "K");
  // K fed the second shot: it takes Jump's old key.
  EXPECT_EQ(opt::KeyOf("SecondaryShoot"), "C");
  EXPECT_EQ(store.GetString("settings.key.SecondaryShoot"), "C");
  const tz::KeyRemap& remap = engine.Get<tz::KeyRemap>();
  EXPECT_GT(remap.version, v0);
  using Moved = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(remap.moved, (Moved{{"Jump", "K"}, {"SecondaryShoot", "C"}}));
  // Back on its default, a button keeps no key of its own.
  EXPECT_TRUE(opt::SetKeyOf("Jump", "C"));
  EXPECT_FALSE(store.HasKey("settings.key.Jump"));
  EXPECT_EQ(opt::KeyOf("SecondaryShoot"), "K");
  EXPECT_FALSE(store.HasKey("settings.key.SecondaryShoot"));
  for (const char* kept : {"P", "Q", "W", "A", "X", "Z", "Space", "Escape", "", "c", "Tilde"})
    EXPECT_FALSE(opt::SetKeyOf("Dash", kept)) << kept;
  EXPECT_FALSE(opt::SetKeyOf("Pause", "L"));
  EXPECT_FALSE(opt::SetKeyOf("Submit", "L"));
  EXPECT_EQ(opt::KeyOf("Dash"), "G");
  // A stored key the chooser would refuse reads as the default; the import
  // check refuses it as a value.
  store.SetString("settings.key.Fire", "W");
  EXPECT_EQ(opt::KeyOf("Fire"), "B");
  EXPECT_FALSE(opt::IsValidText("settings.key.Fire", "W"));
  EXPECT_TRUE(opt::IsValidText("settings.key.Fire", "LeftShift"));
  EXPECT_TRUE(opt::IsKeySetting("settings.key.Fire"));
  EXPECT_FALSE(opt::IsKeySetting("settings.key.Pause"));
  // Reset puts every key back.
  EXPECT_TRUE(opt::SetKeyOf("Fire", "L"));
  opt::ResetKeys();
  EXPECT_EQ(opt::KeyOf("Fire"), "B");
  EXPECT_TRUE(engine.Get<tz::KeyRemap>().moved.empty());
}

}  // namespace
