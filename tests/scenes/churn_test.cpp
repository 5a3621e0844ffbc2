// Loading title -> level -> level menu -> level again and again leaves the
// counts of objects, handles and event listeners where they were: nothing of
// an old scene lingers.
#include <gtest/gtest.h>

#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Events.h"
#include "platform/framework/Pause.h"
#include "scenes/Scenes.h"

namespace {

struct Counts {
  size_t objects, handles, routines, invokes;
  int listeners;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "objects " << c.objects << ", handles " << c.handles << ", listeners " << c.listeners << ", routines "
            << c.routines << ", delayed calls " << c.invokes;
}

TEST(SceneChurn, CountsStayFlat) {
  {
    tz::MemoryPrefStore store;
    tz::Engine engine{tz::EngineConfig{&store}};
    tz::LogCapture log;
    tazu::RegisterScenes(engine);
    auto visit = [&](const char* scene) {
      ASSERT_TRUE(engine.LoadSceneNow(scene)) << scene;
      for (int i = 0; i < 90; ++i) engine.Tick();
    };
    std::vector<Counts> rounds;
    for (int round = 0; round < 4; ++round) {
      for (const char* scene : {"StartScreenTazu", "Level 1", "Niveles", "Level 2"}) visit(scene);
      rounds.push_back({engine.ObjectCount(), tz::HandleTable::LiveCount(), engine.RunningRoutines(),
                        engine.PendingInvokes(),
                        engine.Get<GameSignals>().ListenerCount() +
                            engine.Get<tz::FrameworkSignals>().ListenerCount() +
                            engine.Get<tz::ExternalLink>().opener.ListenerCount()});
    }
    // The first round creates the objects that live for the whole run (music, ads, lives).
    for (size_t r = 2; r < rounds.size(); ++r) EXPECT_EQ(rounds[r], rounds[1]) << "round " << r;
  }
}

}  // namespace
