/*
 * Drives the static AdUnits calls through a real Engine and compares the reports a listener
 * receives, written as strings, with the expected sequence. Load and Show only queue a report; it
 * is delivered while the engine ticks, so each test makes its requests, runs TickSeconds and then
 * reads the Recorder. The simulated outcome comes from the mode set through Ads. Loaded units,
 * request counts and the mode are reached through static calls, and tests that set no mode expect
 * ads to load and complete, so none of this may carry over from one test to the next.
 */
#include "platform/services/AdUnits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Ads.h"

namespace {

void TickSeconds(tz::Engine& e, double seconds) {
  // Counts 60 ticks to a second. Adding 0.5 rounds to the nearest tick, so a product that lands
  // just under a whole number does not lose one.
  const int n = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < n; ++i) e.Tick();
}

// Writes every report as one text, in order.
class Recorder : public tz::AdUnitLoadListener, public tz::AdUnitShowListener {
 public:
  // Load and show reports share this list, so comparing it checks their order as well as their
  // content.
  std::vector<std::string> events;
  void OnAdUnitLoaded(const std::string& id) override { events.push_back("loaded " + id); }
  void OnAdUnitLoadFailed(const std::string& id, const std::string& error, const std::string& message) override {
    events.push_back("load failed " + id + " " + error + " " + message);
  }
  void OnAdUnitShowFailed(const std::string& id, const std::string& error, const std::string& message) override {
    events.push_back("show failed " + id + " " + error + " " + message);
  }
  void OnAdUnitShowStarted(const std::string& id) override { events.push_back("started " + id); }
  void OnAdUnitShowClicked(const std::string& id) override { events.push_back("clicked " + id); }
  void OnAdUnitShowCompleted(const std::string& id, tz::AdUnitCompletionState state) override {
    const char* s = state == tz::AdUnitCompletionState::Completed ? "completed"
                    : state == tz::AdUnitCompletionState::Skipped ? "skipped"
                                                                  : "unknown";
    // The state is written out as a word, giving for example "done U skipped".
    events.push_back(std::string("done ") + id + " " + s);
  }
};

// Each test gets a new engine and an empty recorder. The recorder is declared last and so
// destroyed first, while the engine still exists.
class AdUnitsTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  Recorder rec;
};

struct ModeCase {
  const char* mode;
  std::vector<std::string> loadEvents;  // after Load("U")
  std::vector<std::string> showEvents;  // after a following Show("U")
};

class AdUnitsModeTest : public AdUnitsTest, public ::testing::WithParamInterface<ModeCase> {};

// Runs one load and one show under the same mode, clearing the list in between so that each step
// is compared alone. The unit ends up not loaded in every mode: a shown ad is used up, a failed
// show also spends it, and "off" never loads one.
TEST_P(AdUnitsModeTest, LoadThenShowReportsByTheFacadeMode) {
  ASSERT_TRUE(tz::Ads::SetMode(GetParam().mode));
  tz::AdUnits::Load("U", &rec);
  EXPECT_TRUE(rec.events.empty()) << "reports come later, never inside the call";
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, GetParam().loadEvents);
  rec.events.clear();
  tz::AdUnits::Show("U", &rec);
  EXPECT_TRUE(rec.events.empty());
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, GetParam().showEvents);
  EXPECT_FALSE(tz::AdUnits::IsLoaded("U"));
}

// In "fail" the load still succeeds and only the show reports an error. In "off" the load itself
// fails, so the show that follows is refused as not ready.
INSTANTIATE_TEST_SUITE_P(
    Modes, AdUnitsModeTest,
    ::testing::Values(ModeCase{"complete", {"loaded U"}, {"started U", "done U completed"}},
                      ModeCase{"skip", {"loaded U"}, {"started U", "done U skipped"}},
                      ModeCase{"fail", {"loaded U"}, {"show failed U INTERNAL_ERROR simulated failure"}},
                      ModeCase{"off",
                               {"load failed U NO_FILL no ad available for this ad unit"},
                               {"show failed U NOT_READY ad unit not loaded"}}));

// Loading is tracked per unit id: A being ready does not help B, and the refused show of B leaves
// A loaded.
TEST_F(AdUnitsTest, ShowingAUnitThatWasNeverLoadedFailsNotReady) {
  tz::AdUnits::Load("A", &rec);
  TickSeconds(engine, 1);
  rec.events.clear();
  tz::AdUnits::Show("B", &rec);
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"show failed B NOT_READY ad unit not loaded"}));
  EXPECT_TRUE(tz::AdUnits::IsLoaded("A"));
}

TEST_F(AdUnitsTest, AShownAdIsUsedUpUntilTheUnitLoadsAgain) {
  tz::AdUnits::Load("U", &rec);
  TickSeconds(engine, 1);
  tz::AdUnits::Show("U", &rec);
  TickSeconds(engine, 1);
  rec.events.clear();
  tz::AdUnits::Show("U", &rec);
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"show failed U NOT_READY ad unit not loaded"}));
  tz::AdUnits::Load("U", &rec);
  // There is no tick between the two calls, so U is not yet loaded when Show is called. Whether it
  // is ready is judged when the report is due, by which time the load has been answered.
  tz::AdUnits::Show("U", &rec);  // answered after the load that came first
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events.back(), "done U completed");
}

// The mode is fixed when the request is made, unlike readiness, which is checked later. Switching
// to "off" before the first tick therefore does not turn this load into a failure.
TEST_F(AdUnitsTest, TheModeAtTheRequestDecidesTheReport) {
  tz::AdUnits::Load("U", &rec);
  tz::Ads::SetMode("off");
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded U"}));
}

TEST_F(AdUnitsTest, ReportsArriveWhileGameTimeIsPaused) {
  // With a time scale of 0 scaled game time stands still, so the delay before a report must not be
  // measured in it.
  engine.time().timeScale = 0;
  tz::AdUnits::Load("U", &rec);
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded U"}));
}

TEST_F(AdUnitsTest, ReportsSurviveASceneLoad) {
  engine.scenes().Register("Next", [](tz::Engine& e) { e.CreateObject("Thing"); });
  tz::AdUnits::Load("U", &rec);
  // The scene changes before any tick, while the report is still pending, so pending reports must
  // not belong to the scene being replaced.
  ASSERT_TRUE(engine.LoadSceneNow("Next"));
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded U"}));
}

// Destroying a listener withdraws its pending reports at once: the count falls from 2 to 1 without
// a tick. Otherwise the later delivery would call into freed memory. The other request for the
// same unit is unaffected.
TEST_F(AdUnitsTest, AListenerGoneBeforeItsReportHearsNothing) {
  auto gone = std::make_unique<Recorder>();
  tz::AdUnits::Load("U", gone.get());
  tz::AdUnits::Load("U", &rec);
  EXPECT_EQ(tz::AdUnits::PendingReports(), 2);
  gone.reset();
  EXPECT_EQ(tz::AdUnits::PendingReports(), 1);
  TickSeconds(engine, 1);  // the sanitizer catches a report to the deleted one
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded U"}));
}

TEST_F(AdUnitsTest, ResetDropsPendingReportsAndLoadedUnits) {
  tz::AdUnits::Load("A", &rec);
  TickSeconds(engine, 1);
  tz::AdUnits::Load("B", &rec);
  // At this point A is loaded and B is still waiting, so one call covers both kinds of state. B is
  // never reported, A has to be loaded again, and the request count returns to 0.
  tz::AdUnits::Reset();
  TickSeconds(engine, 1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded A"}));
  EXPECT_FALSE(tz::AdUnits::IsLoaded("A"));
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 0);
}

// Requests are counted in the call itself, so no ticks are needed. Repeated loads of one unit
// count separately, and the show counts although nothing has loaded yet.
TEST_F(AdUnitsTest, CountsAcceptedRequests) {
  tz::AdUnits::Load("U", &rec);
  tz::AdUnits::Load("U", &rec);
  tz::AdUnits::Show("U", &rec);
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 2);
  EXPECT_EQ(tz::AdUnits::ShowRequests(), 1);
}

// Arguments that must be refused; withListener false stands for passing a null listener.
struct BadRequest {
  const char* id;
  bool withListener;
};

class AdUnitsBadRequestTest : public AdUnitsTest, public ::testing::WithParamInterface<BadRequest> {};

// A refused request leaves only its log line. It is not counted, and even a listener that was
// supplied hears nothing, not even a failure report.
TEST_P(AdUnitsBadRequestTest, IsALogLineAndNoRequest) {
  tz::LogCapture log;
  tz::AdUnits::Load(GetParam().id, GetParam().withListener ? &rec : nullptr);
  tz::AdUnits::Show(GetParam().id, GetParam().withListener ? &rec : nullptr);
  TickSeconds(engine, 1);
  EXPECT_TRUE(log.Has("ad units: load needs an ad unit id and a listener"));
  EXPECT_TRUE(log.Has("ad units: show needs an ad unit id and a listener"));
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 0);
  EXPECT_EQ(tz::AdUnits::ShowRequests(), 0);
  EXPECT_TRUE(rec.events.empty());
}

// Covers an empty id, a null listener and both together; the fourth combination is a valid request
// and does not belong here.
INSTANTIATE_TEST_SUITE_P(Requests, AdUnitsBadRequestTest,
                         ::testing::Values(BadRequest{"", true}, BadRequest{"U", false}, BadRequest{"", false}));

}  // namespace
