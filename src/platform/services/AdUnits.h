#pragma once
// The second ad network's direct ad-unit interface: ads are loaded and shown by
// ad-unit id, and every outcome is reported to a listener the caller passes.
// Like the facade (Ads.h), the network is simulated and nothing leaves the
// machine; it answers by the facade's mode (tz::Ads::Mode()):
//   complete  load -> loaded;      show -> show start, then completed (Completed)
//   skip      load -> loaded;      show -> show start, then completed (Skipped)
//   fail      load -> loaded;      show -> show failed "INTERNAL_ERROR"
//   off       load -> load failed "NO_FILL"
// Showing an ad unit that is not loaded is a show failure "NOT_READY"; a shown
// ad is used up, so the caller loads the unit again for the next show.
//
// Every report comes kReportDelay seconds of unscaled time after the request,
// delivered by a persistent hidden object of the current engine. A listener
// that is destroyed before its report arrives simply hears nothing.
//
//   class Button : public tz::Component, public tz::AdUnitLoadListener, ... { ... };
//   tz::AdUnits::Load("Rewarded_Android", this);
//   tz::AdUnits::Show("Rewarded_Android", this);
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace tz {

// How a shown ad ended.
enum class AdUnitCompletionState : unsigned char { Completed, Skipped, Unknown };

// Receives the outcome of AdUnits::Load.
class AdUnitLoadListener {
 public:
  AdUnitLoadListener() = default;
  AdUnitLoadListener(const AdUnitLoadListener&) = delete;
  AdUnitLoadListener& operator=(const AdUnitLoadListener&) = delete;
  virtual ~AdUnitLoadListener();
  virtual void OnAdUnitLoaded(const std::string& adUnitId) = 0;
  virtual void OnAdUnitLoadFailed(const std::string& adUnitId, const std::string& error,
                                  const std::string& message) = 0;
};

// Receives the outcome of AdUnits::Show.
class AdUnitShowListener {
 public:
  AdUnitShowListener() = default;
  AdUnitShowListener(const AdUnitShowListener&) = delete;
  AdUnitShowListener& operator=(const AdUnitShowListener&) = delete;
  virtual ~AdUnitShowListener();
  virtual void OnAdUnitShowFailed(const std::string& adUnitId, const std::string& error,
                                  const std::string& message) = 0;
  virtual void OnAdUnitShowStarted(const std::string& adUnitId) = 0;
  virtual void OnAdUnitShowClicked(const std::string& adUnitId) = 0;
  virtual void OnAdUnitShowCompleted(const std::string& adUnitId, AdUnitCompletionState state) = 0;
};

// Persistent hidden object of the current engine that delivers the reports on
// unscaled time.
class AdUnitClock : public Component {
 public:
  Routine DeliverLater(unsigned long long ticket, double delay);
};

class AdUnits {
 public:
  static constexpr double kReportDelay = 0.5;  // seconds (unscaled) before a report

  // Error names and messages of the simulated network's failures.
  static const std::string kNoFill;           // "NO_FILL"
  static const std::string kNoFillMessage;
  static const std::string kInternalError;    // "INTERNAL_ERROR"
  static const std::string kInternalErrorMessage;  // "simulated failure"
  static const std::string kNotReady;         // "NOT_READY"
  static const std::string kNotReadyMessage;

  // A null listener or an empty id is a log line and no request.
  static void Load(const std::string& adUnitId, AdUnitLoadListener* listener);
  static void Show(const std::string& adUnitId, AdUnitShowListener* listener);

  // Queries for the UI and tests.
  static bool IsLoaded(const std::string& adUnitId);
  static int LoadRequests();   // Load calls that were accepted
  static int ShowRequests();   // Show calls that were accepted
  static int PendingReports();

  // Drops every loaded unit, pending report and counter (a fresh launch).
  static void Reset();

  // Internal: the clock's delivery and the listeners' farewell.
  static void Deliver(unsigned long long ticket);
  static void Forget(const void* listener);
};

}  // namespace tz
