/*
 * Gives a component its enable switch, calls to bound methods by name, and timed routines. Names
 * are resolved to indexes in the component's own method table; delayed calls and routines are then
 * handed to the owner's engine, which keeps them under the component pointer. A component
 * therefore needs its owner set before it schedules or cancels anything.
 */
#include "platform/engine/Component.h"

#include <cstring>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace tz {

Engine& Component::engine() const { return _owner->engine(); }

bool Component::IsActiveAndEnabled() const {
  return _awoken && _enabled && !_destroyPending && !_destroyed && _owner && _owner->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (_enabled == on) return;
  _enabled = on;
  if (on && _owner) _owner->engine().NoteActivation();
  // Before Awake, or under an inactive object, only the flag changes and no callback runs here.
  if (!_awoken || _destroyPending || !_owner->activeInHierarchy()) return;
  if (on && !_enabledCalled) {
    // Set before the callback, so an OnEnable that calls SetEnabled(false) gets its OnDisable at
    // once.
    _enabledCalled = true;
    OnEnable();
  } else if (!on && _enabledCalled) {
    _enabledCalled = false;
    OnDisable();
  }
}

int Component::FindMethod(std::string_view name) const {
  // If a name was bound twice, the first binding wins.
  for (size_t i = 0; i < _methods.size(); ++i)
    if (name == _methods[i].name) return static_cast<int>(i);
  return -1;
}

void Component::Invoke(std::string_view method, float delay) {
  int m = FindMethod(method);
  if (m < 0) {
    Debug::LogError(std::string("Trying to Invoke method: ") + _typeName + "." + std::string(method) +
                    " couldn't be called.");
    return;
  }
  if (IsDestroyed()) return;
  engine().ScheduleInvoke(this, m, delay);
}

void Component::CancelInvoke(std::string_view method) {
  int m = FindMethod(method);
  // A miss must stop here: -1 passed on would cancel all of the component's calls, as the overload
  // below does.
  if (m >= 0) engine().CancelInvokes(this, m);
}

void Component::CancelInvoke() { engine().CancelInvokes(this, -1); }

bool Component::IsInvoking(std::string_view method) const {
  int m = FindMethod(method);
  return m >= 0 && _owner->engine().HasInvoke(this, m);
}

bool Component::CallMethod(std::string_view method) {
  int m = FindMethod(method);
  if (m < 0) {
    Debug::LogError(std::string("no method ") + std::string(method) + " on " + _typeName);
    return false;
  }
  // Runs even when the component is disabled or destroyed; callers check that themselves.
  _methods[m].call(this);
  return true;
}

void Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) {
    Debug::LogError(std::string("Coroutine couldn't be started because ") + _typeName + " on \"" +
                    (_owner ? _owner->name() : std::string("?")) + "\" is inactive");
    return;
  }
  engine().AddRoutine(this, routine.Release());
}

void Component::StopAllRoutines() { engine().StopRoutines(this); }

}  // namespace tz
