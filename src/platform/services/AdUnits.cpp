/*
 * Simulates loading and showing ad units by answering requests later through listener callbacks.
 * Load and Show queue a closure under a ticket and start a routine on a persistent clock object;
 * when the delay ends, Deliver looks the ticket up and runs the closure. A unit becomes loaded, or
 * is used up by a show, at delivery and not at the request. The queue, the loaded list and the
 * counters live in one State kept by the engine, and a listener's destructor removes its queued
 * reports.
 */
#include "platform/services/AdUnits.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/services/Ads.h"

namespace tz {

const std::string AdUnits::kNoFill = "NO_FILL";
const std::string AdUnits::kNoFillMessage = "no ad available for this ad unit";
const std::string AdUnits::kInternalError = "INTERNAL_ERROR";
const std::string AdUnits::kInternalErrorMessage = "simulated failure";
const std::string AdUnits::kNotReady = "NOT_READY";
const std::string AdUnits::kNotReadyMessage = "ad unit not loaded";

namespace {

// One report waiting for its delay. `listener` is the object it goes to, so
// that a listener going away can drop its reports.
struct Pending {
  unsigned long long ticket = 0;
  const void* listener = nullptr;
  std::function<void()> deliver;
};

struct State {
  std::vector<std::string> loaded;  // ad units ready to show
  std::vector<Pending> pending;
  unsigned long long nextTicket = 1;
  int loadRequests = 0;
  int showRequests = 0;
  Ref<AdUnitClock> clock;
};

// Kept by the current engine: a new engine starts with no unit loaded.
State& S() { return Engine::CurrentOrStandIn().Get<State>(); }

// Created on first use, and again if its object has been destroyed; null when there is no current
// engine.
AdUnitClock* Clock() {
  State& s = S();
  if (AdUnitClock* c = s.clock.Get()) return c;
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  AdUnitClock* c = nullptr;
  e.Build([&] { c = e.CreateObject("AdUnitClock")->AddComponent<AdUnitClock>(); });
  e.DontDestroyOnLoad(c->gameObject());
  s.clock = c;
  return c;
}

// Queues `deliver` for `listener` after the report delay; false when there is
// no engine to time it.
bool Schedule(const void* listener, std::function<void()> deliver) {
  AdUnitClock* clock = Clock();
  if (!clock) {
    Debug::Log("ad units: no engine to report to the listener");
    return false;
  }
  State& s = S();
  const unsigned long long ticket = s.nextTicket++;
  s.pending.push_back({ticket, listener, std::move(deliver)});
  clock->StartRoutine(clock->DeliverLater(ticket, AdUnits::kReportDelay));
  return true;
}

// Removes the unit it finds, so one load serves one show: a second show without a new load reports
// NOT_READY.
bool TakeLoaded(const std::string& adUnitId) {
  auto& l = S().loaded;
  auto it = std::find(l.begin(), l.end(), adUnitId);
  if (it == l.end()) return false;
  l.erase(it);
  return true;
}

}  // namespace

// Each base passes its own address, the same one Load or Show queued. An object implementing both
// interfaces has two such addresses, and each destructor drops the reports queued under its own.
AdUnitLoadListener::~AdUnitLoadListener() { AdUnits::Forget(this); }
AdUnitShowListener::~AdUnitShowListener() { AdUnits::Forget(this); }

Routine AdUnitClock::DeliverLater(unsigned long long ticket, double delay) {
  co_await WaitRealSeconds(delay);
  AdUnits::Deliver(ticket);
}

void AdUnits::Load(const std::string& adUnitId, AdUnitLoadListener* listener) {
  if (!listener || adUnitId.empty()) {
    Debug::Log("ad units: load needs an ad unit id and a listener");
    return;
  }
  // Captured now, so a mode change during the delay does not alter the answer.
  const AdMode mode = Ads::Mode();
  const bool ok = Schedule(listener, [listener, adUnitId, mode] {
    if (mode == AdMode::Off) {
      listener->OnAdUnitLoadFailed(adUnitId, kNoFill, kNoFillMessage);
      return;
    }
    // Two loads of one id both report success but keep a single entry, so TakeLoaded has just one
    // to erase.
    if (!IsLoaded(adUnitId)) S().loaded.push_back(adUnitId);
    listener->OnAdUnitLoaded(adUnitId);
  });
  if (ok) ++S().loadRequests;
}

void AdUnits::Show(const std::string& adUnitId, AdUnitShowListener* listener) {
  if (!listener || adUnitId.empty()) {
    Debug::Log("ad units: show needs an ad unit id and a listener");
    return;
  }
  const AdMode mode = Ads::Mode();
  // Readiness is tested at delivery, so a load that reports during the delay still counts. The
  // unit is taken before the mode is looked at, so a show that fails with INTERNAL_ERROR uses it
  // up too.
  const bool ok = Schedule(listener, [listener, adUnitId, mode] {
    // The mode in force when the ad was asked for decides how it ends.
    if (!TakeLoaded(adUnitId)) {
      listener->OnAdUnitShowFailed(adUnitId, kNotReady, kNotReadyMessage);
      return;
    }
    if (mode == AdMode::Fail || mode == AdMode::Off) {
      listener->OnAdUnitShowFailed(adUnitId, kInternalError, kInternalErrorMessage);
      return;
    }
    listener->OnAdUnitShowStarted(adUnitId);
    listener->OnAdUnitShowCompleted(
        adUnitId, mode == AdMode::Complete ? AdUnitCompletionState::Completed : AdUnitCompletionState::Skipped);
  });
  if (ok) ++S().showRequests;
}

bool AdUnits::IsLoaded(const std::string& adUnitId) {
  const auto& l = S().loaded;
  return std::find(l.begin(), l.end(), adUnitId) != l.end();
}

int AdUnits::LoadRequests() { return S().loadRequests; }
int AdUnits::ShowRequests() { return S().showRequests; }
int AdUnits::PendingReports() { return static_cast<int>(S().pending.size()); }

void AdUnits::Deliver(unsigned long long ticket) {
  auto& p = S().pending;
  auto it = std::find_if(p.begin(), p.end(), [ticket](const Pending& x) { return x.ticket == ticket; });
  if (it == p.end()) return;  // its listener went away, or a reset dropped it
  // The closure is moved out and its entry erased before the call, because the listener may queue
  // another request or be destroyed inside it, and both change this vector.
  std::function<void()> deliver = std::move(it->deliver);
  p.erase(it);
  deliver();
}

void AdUnits::Forget(const void* listener) {
  auto& p = S().pending;
  p.erase(std::remove_if(p.begin(), p.end(), [listener](const Pending& x) { return x.listener == listener; }),
          p.end());
}

void AdUnits::Reset() {
  State& s = S();
  // Numbering continues across a reset. If it began at 1 again, a routine still waiting on the old
  // ticket 1 would deliver the new report 1 too early.
  const unsigned long long ticket = s.nextTicket;
  s = State{};
  s.nextTicket = ticket;  // a routine still running finds nothing to deliver
}

}  // namespace tz
