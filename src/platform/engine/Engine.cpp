/*
 * Drives a world of objects and components in fixed steps: Tick advances the clocks and then runs
 * each phase over the engine's lists. A component enters through RegisterComponent, wakes at once
 * or when the outermost Build ends, and gets its Start from a later RunStarts. Destroy only marks
 * and queues; FlushDestroyed runs the teardown callbacks and frees. Removed entries leave null
 * slots or dead records that are compacted afterwards, because callbacks add and remove entries
 * while a phase walks a list by index. Calls without an engine pointer reach the last entry of the
 * list of live engines.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace tz {

// Process-wide copies of one engine's clocks. Tick and AddRoutine refill them from their own
// engine before they resume a routine.
double RoutineClock::gameTime = 0;
double RoutineClock::realTime = 0;
unsigned long long RoutineClock::frame = 0;

namespace {

// Live engines in creation order; the newest one is current. Engines may end
// in any order without leaving a dangling current one behind.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
// Slack for sums of many small steps: a call due at 2.0 still fires when rounding has left the
// clock at 1.9999999.
constexpr double kTimeEpsilon = 1e-6;
Routine::Handle g_resuming;  // the routine being resumed (never destroyed mid-run)

class SilentAudio final : public AudioDevice {
 public:
  int Play(std::string_view, bool, float) override { return 0; }
  void Stop(int) override {}
  bool IsPlaying(int) const override { return false; }
  float ClipLength(std::string_view) const override { return 0; }
};

}  // namespace

Engine::Engine(EngineConfig config) : _config(config), _random(config.seed) {
  // A store or device passed in is borrowed and must outlive the engine, whose destructor still
  // saves through _prefs.
  if (_config.prefs) {
    _prefs = _config.prefs;
  } else {
    _ownedPrefs = std::make_unique<MemoryPrefStore>();
    _prefs = _ownedPrefs.get();
  }
  if (_config.audio) {
    _audio = _config.audio;
  } else {
    _ownedAudio = std::make_unique<SilentAudio>();
    _audio = _ownedAudio.get();
  }
  _audio->SeedVariation(config.seed);
  _ui = std::make_unique<Ui>(*this);
  _components.reserve(4096);
  _updaters.reserve(1024);
  _pendingStart.reserve(1024);
  _startBatch.reserve(1024);
  _invokes.reserve(1024);
  _routines.reserve(512);
  _destroyObjects.reserve(256);
  _destroyComponents.reserve(256);
  // From here on Current() returns this engine.
  LiveEngines().push_back(this);
  Debug::SetClock([this] { return _time.unscaledTime; });
}

Engine::~Engine() {
  // The teardown callbacks run under this engine even when a newer one
  // exists, so that what they clear is this engine's state.
  auto& live = LiveEngines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  live.push_back(this);
  // Tear down every object with its callbacks, as a scene unload would.
  for (GameObject* r : std::vector<GameObject*>(_roots)) Destroy(r);
  FlushDestroyed();
  // The records hold bare handles, so clearing the list alone would leak the frames still
  // suspended.
  for (auto& r : _routines)
    if (!r.dead && r.h) r.h.destroy();
  _routines.clear();
  _objects.clear();
  while (!_services.empty()) {  // newest first; a service being torn down is no longer found
    _serviceBySlot[_services.back().slot] = nullptr;
    _services.pop_back();
  }
  // Comes after the callbacks and the services' destructors, so that preferences they write are
  // saved too.
  if (_prefs) _prefs->Save();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (live.empty()) {
    Debug::SetClock(nullptr);
  } else {
    Engine* current = live.back();
    // The previous clock may read the engine that is ending, so the newest remaining one takes
    // over.
    Debug::SetClock([current] { return current->_time.unscaledTime; });
  }
}

size_t Engine::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Engine& Engine::Current() {
  if (!HasCurrent()) Debug::LogError("Engine::Current() called with no engine running");
  return CurrentOrStandIn();
}

Engine& Engine::CurrentOrStandIn() {
  auto& live = LiveEngines();
  if (!live.empty()) return *live.back();
  // No engine: a stray call meets an empty stand-in (memory store, no sound)
  // instead of reading through a null pointer. It lives as long as the
  // process, like the list of live engines.
  static Engine* standIn = [] {
    auto* e = new Engine(EngineConfig{});
    LiveEngines().pop_back();
    Debug::SetClock(nullptr);
    return e;
  }();
  return *standIn;
}
bool Engine::HasCurrent() { return !LiveEngines().empty(); }

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  // Lets DestroyNow reach the slot without a search. FlushDestroyed renumbers the objects after it
  // compacts the list.
  raw->_objectIndex = _objects.size();
  _objects.push_back(std::move(obj));
  // Listed as a root even when a parent is given, so SetParent starts from the same state in both
  // cases.
  _roots.push_back(raw);
  if (parent) raw->SetParent(parent, false);
  return raw;
}

void Engine::Build(const std::function<void()>& fn) {
  ++_buildDepth;
  try {
    fn();
  } catch (...) {
    // A failed build (a bad level file) leaves what it made; wake it so the
    // engine stays consistent, then let the caller report the error.
    EndBuild();
    throw;
  }
  EndBuild();
}

void Engine::EndBuild() {
  // Only the outermost build wakes anything: an Instantiate inside a scene builder takes the depth
  // from 1 to 2 and back to 1, and returns here.
  if (--_buildDepth > 0) return;
  std::vector<Component*> queue;
  // Taken out first because an Awake below may run a build of its own, which fills _awakeQueue
  // again and empties it when it ends.
  queue.swap(_awakeQueue);
  for (Component* c : queue) {
    if (!c || c->_destroyed || c->_awoken) continue;
    // A component on an inactive object stays asleep until OnComponentActiveChanged reports it
    // active.
    if (c->_owner->activeInHierarchy()) AwakeComponent(c);
  }
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vec3 position, Vec3 euler, GameObject* parent) {
  if (!prefab) {
    Debug::LogError("Instantiate: the template is missing");
    return nullptr;
  }
  GameObject* o = nullptr;
  // Inside a build the new components stay asleep until the object is named, placed and filled. In
  // a nested build they sleep on until the outer one ends.
  Build([&] {
    o = CreateObject(prefab->name, parent);
    o->SetPosition(position);
    o->SetEulerAngles(euler);
    if (prefab->build) prefab->build(*o);
    // The template's build function may have moved the object; the caller's position wins, while a
    // rotation set there stays.
    o->SetPosition(position);
  });
  return o;
}

void Engine::RegisterComponent(Component* c) {
  c->_engineIndex = _components.size();
  _components.push_back(c);
  // Each component starts out in the update list; RunUpdates drops it once its _noUpdate is found
  // set.
  c->_updaterIndex = _updaters.size();
  _updaters.push_back(c);
  if (_buildDepth > 0) {
    QueueAwake(c);
  } else if (c->_owner->activeInHierarchy()) {
    // Outside a build Awake runs before this returns, so it cannot see fields the creator sets
    // afterwards.
    AwakeComponent(c);
  }
}

void Engine::QueueAwake(Component* c) { _awakeQueue.push_back(c); }

void Engine::AwakeComponent(Component* c) {
  if (c->_awoken || c->_destroyed) return;
  // Set before the callback, so that an activity change made inside Awake does not wake the
  // component a second time.
  c->_awoken = true;
  NoteActivation();
  c->Awake();
  // Awake may have destroyed its own component, which then gets neither OnEnable nor Start.
  if (c->_destroyPending || c->_destroyed) return;
  // _enabledCalled pairs each OnEnable with one OnDisable. It is already set here if Awake itself
  // caused the OnEnable.
  if (c->_enabled && c->_owner->activeInHierarchy() && !c->_enabledCalled) {
    c->_enabledCalled = true;
    c->OnEnable();
  }
  // A disabled component joins the list too; RunStarts keeps it waiting until it is active and
  // enabled.
  if (!c->_started) {
    c->_pendingStartIndex = _pendingStart.size();
    _pendingStart.push_back(c);
  }
}

void Engine::OnComponentActiveChanged(Component* c, bool nowActive) {
  if (c->_destroyed) return;
  if (nowActive) {
    if (!c->_awoken) {
      if (_buildDepth > 0) return;  // woken when the build ends
      AwakeComponent(c);
      return;
    }
    if (c->_enabled && !c->_enabledCalled && !c->_destroyPending) {
      c->_enabledCalled = true;
      c->OnEnable();
    }
  } else {
    // Routines end for good here; becoming active again does not bring them back.
    StopRoutines(c);
    if (c->_enabledCalled) {
      c->_enabledCalled = false;
      c->OnDisable();
    }
  }
}

void Engine::Destroy(GameObject* obj) {
  if (!obj || obj->_destroyPending) return;
  obj->_destroyPending = true;
  _destroyObjects.push_back(Ref<GameObject>(obj));
}

void Engine::Destroy(Component* c) {
  if (!c || c->_destroyPending || c->_destroyed) return;
  c->_destroyPending = true;
  _destroyComponents.push_back(c);
}

GameObject* Engine::Find(std::string_view name) const {
  // Objects marked for destruction stay in the list until the flush, so they have to be skipped by
  // hand.
  for (auto& o : _objects)
    if (o && !o->_destroyPending && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* Engine::FindPath(std::string_view path, bool includeInactive) const {
  // "Canvas/Panel/Play" gives first "Canvas" and rest "Panel/Play", and the loop below takes one
  // name off rest per level. Without a slash, first is the whole path and the root itself is the
  // answer.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : _roots) {
    if (root->_destroyPending || root->name() != first) continue;
    if (!includeInactive && !root->activeInHierarchy()) continue;
    GameObject* cur = root;
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    while (cur && !rest.empty()) {
      size_t s = rest.find('/');
      std::string_view part = rest.substr(0, s);
      GameObject* next = nullptr;
      for (GameObject* ch : cur->children())
        if (!ch->_destroyPending && ch->name() == part && (includeInactive || ch->activeInHierarchy())) {
          // The first child with a matching name is followed and its later namesakes are not
          // tried. Roots differ: if the path breaks off under one, the next root of that name gets
          // its turn.
          next = ch;
          break;
        }
      cur = next;
      rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
    }
    if (cur) return cur;
  }
  return nullptr;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // SwitchScene looks at the persistent flag of roots only, so the mark has to go on the topmost
  // ancestor.
  GameObject* root = obj;
  while (root->parent()) root = root->parent();
  root->SetPersistent(true);
}

// --- tick ---

void Engine::Tick() {
  ++_time.frameCount;
  _time.unscaledDeltaTime = Time::kFixedDelta;
  // With timeScale 0 this is 0: Update still runs and real-time waits go on, but physics is
  // skipped and game time stands still for delayed calls and routines.
  _time.deltaTime = Time::kFixedDelta * _time.timeScale * _time.gameSpeed;
  _time.time += _time.deltaTime;
  _time.unscaledTime += _time.unscaledDeltaTime;
  RoutineClock::gameTime = _time.time;
  RoutineClock::realTime = _time.unscaledTime;
  RoutineClock::frame = _time.frameCount;

  _input.Latch();
  // Feeds from here to the end of the tick come from the game itself.
  struct EndOfTick {
    Input& input;
    int& depth;
    ~EndOfTick() {
      input.SetGameFeeding(false);
      --depth;
    }
  } endOfTick{_input, _tickDepth};
  // The guard above takes this back even when a callback throws. A depth left above 0 would make
  // CommitPrefsSoon put off its save outside ticks as well.
  ++_tickDepth;
  _ui->ProcessInput();
  RunStarts();
  RunUpdates();
  if (_time.deltaTime > 0) _physics.Step(_time.deltaTime);
  RunInvokes();
  RunRoutines();
  FlushDestroyed();
  if (_hasPendingScene) SwitchScene();
  if (_time.unscaledTime - _lastAutosave >= _config.autosaveSeconds) {
    _lastAutosave = _time.unscaledTime;
    // The autosave covers a commit asked for in this tick, so the store is not saved twice.
    _commitPending = false;
    SavePrefs();
  }
  if (_commitPending) {
    _commitPending = false;
    SavePrefs();
  }
}

void Engine::RunStarts() {
  // Nothing became active, enabled or awake since the last look began: every
  // component still waiting is still inactive, and none joined the list (a
  // component joins when it wakes).
  if (_startsCheckedAt == _activations) return;
  // Noted before any Start runs: if it is 7 and a Start wakes another component, _activations
  // becomes 8 and the next tick looks again.
  _startsCheckedAt = _activations;
  _startBatch.clear();
  // Components that wake during the loop join the emptied _pendingStart and start on a later tick.
  _startBatch.swap(_pendingStart);
  for (Component* c : _startBatch) {
    if (!c || c->_started || c->_destroyed || c->_destroyPending) continue;
    if (!c->IsActiveAndEnabled()) {
      // The position changes with each move to the list, and DestroyComponentNow relies on it to
      // clear the slot.
      c->_pendingStartIndex = _pendingStart.size();
      _pendingStart.push_back(c);  // starts when it becomes active
      continue;
    }
    c->_started = true;
    c->Start();
  }
  _startBatch.clear();
}

void Engine::RunUpdates() {
  // Components added during the loop lie beyond n and are not visited; they have had no Start yet
  // in any case.
  const size_t n = _updaters.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _updaters[i];
    if (!c || !c->_started || !c->_enabledCalled || c->_destroyPending) continue;
    if (c->_owner->_destroyPending) continue;
    c->Update();
    if (c->_noUpdate && _updaters[i] == c) {
      _updaters[i] = nullptr;
      // Fails the range test in DestroyComponentNow, which then leaves the update list alone.
      c->_updaterIndex = SIZE_MAX;
      _updatersDirty = true;
    }
  }
  if (_updatersDirty) CompactUpdaters();
}

void Engine::ScheduleInvoke(Component* c, int method, float delay) {
  // Due times run on game time, and a negative delay counts as 0. Even then the call waits for
  // RunInvokes; _invokeSeq settles ties.
  _invokes.push_back({Ref<Component>(c), method, _time.time + std::max(0.0f, delay), _invokeSeq++, false});
}

void Engine::CancelInvokes(Component* c, int method) {
  Ref<Component> ref(c);
  // Only marks the records, because this can be called from a method that RunInvokes is firing
  // while it holds indices into the list.
  for (auto& inv : _invokes)
    if (!inv.dead && inv.target == ref && (method < 0 || inv.method == method)) inv.dead = true;
}

bool Engine::HasInvoke(const Component* c, int method) const {
  Ref<Component> ref(const_cast<Component*>(c));
  for (auto& inv : _invokes)
    if (!inv.dead && inv.target == ref && inv.method == method) return true;
  return false;
}

void Engine::RunInvokes() {
  // Calls scheduled by a fired method lie beyond n and wait for the next tick, so a method that
  // reschedules itself with delay 0 runs once per tick instead of looping here forever.
  const size_t n = _invokes.size();
  // Fire due calls in the order they fall due (then the order they were made).
  for (;;) {
    size_t best = n;
    for (size_t i = 0; i < n; ++i) {
      const Invoke& inv = _invokes[i];
      if (inv.dead || inv.due > _time.time + kTimeEpsilon) continue;
      // With calls due at 1.0 (seq 3), 0.9 (seq 5) and 1.0 (seq 4), the firing order is seq 5, 3,
      // 4.
      if (best == n || inv.due < _invokes[best].due ||
          (inv.due == _invokes[best].due && inv.seq < _invokes[best].seq))
        best = i;
    }
    if (best == n) break;
    // Marked before the call, so the method sees no pending call of its own in HasInvoke and can
    // schedule a new one.
    _invokes[best].dead = true;
    Component* target = _invokes[best].target.Get();
    // Copied out because the method may schedule calls, and a growing vector moves its records.
    int method = _invokes[best].method;
    if (!target || target->_destroyed) continue;
    if (method >= 0 && method < static_cast<int>(target->_methods.size())) target->_methods[method].call(target);
  }
  _invokes.erase(std::remove_if(_invokes.begin(), _invokes.end(),
                                [](const Invoke& i) { return i.dead || !i.target; }),
                 _invokes.end());
}

void Engine::AddRoutine(Component* c, Routine::Handle h) {
  if (!h) return;
  if (c) c->_hadRoutines = true;
  // The routine runs at once up to its first wait, possibly outside a tick or after another
  // engine's tick, so the shared clocks are refilled first.
  RoutineClock::gameTime = _time.time;
  RoutineClock::realTime = _time.unscaledTime;
  RoutineClock::frame = _time.frameCount;
  _routines.push_back({Ref<Component>(c), h, false});
  size_t idx = _routines.size() - 1;
  // A running routine can start another one, so the outer handle is put back afterwards.
  Routine::Handle prev = g_resuming;
  g_resuming = h;
  h.resume();
  g_resuming = prev;
  // The vector may have grown while the routine ran.
  for (size_t i = idx; i < _routines.size(); ++i) {
    if (_routines[i].h != h) continue;
    // A record already dead here means the routine stopped its own component's routines while
    // running. StopRoutines left the frame alone, and it is freed now that resume() has returned.
    if (h.done() || _routines[i].dead) {
      h.destroy();
      _routines[i].dead = true;
      _routines[i].h = {};
    }
    break;
  }
}

void Engine::StopRoutines(Component* c) {
  Ref<Component> ref(c);
  for (auto& r : _routines) {
    if (r.dead || !(r.owner == ref)) continue;
    r.dead = true;
    // Destroying a coroutine that is still executing is undefined behaviour, so the one being
    // resumed is only marked and whoever resumed it frees it.
    if (r.h && r.h != g_resuming) {
      r.h.destroy();
      r.h = {};
    }
  }
}

void Engine::RunRoutines() {
  // Routines added during the pass have already run their first stretch in AddRoutine and are
  // looked at again next tick.
  const size_t n = _routines.size();
  for (size_t i = 0; i < n; ++i) {
    if (_routines[i].dead) continue;
    // Records are reached by index each time, since a resumed routine may add others and move the
    // vector's storage.
    Routine::Handle h = _routines[i].h;
    // Also ends a routine that was added with a null component: it runs to its first wait and is
    // not resumed.
    if (!_routines[i].owner) {
      h.destroy();
      _routines[i].dead = true;
      _routines[i].h = {};
      continue;
    }
    auto& p = h.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::None: due = true; break;
      case WaitKind::Seconds: due = _time.time + kTimeEpsilon >= p.until; break;
      case WaitKind::RealSeconds: due = _time.unscaledTime + kTimeEpsilon >= p.until; break;
      // Strictly later: with p.frame 10 the routine goes on in frame 11, not again in frame 10.
      case WaitKind::NextFrame: due = _time.frameCount > p.frame; break;
    }
    if (!due) continue;
    p.wait = WaitKind::None;
    Routine::Handle prev = g_resuming;
    g_resuming = h;
    h.resume();
    g_resuming = prev;
    if (h.done() || _routines[i].dead) {
      h.destroy();
      _routines[i].dead = true;
      _routines[i].h = {};
    }
  }
  _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const RoutineRec& r) { return r.dead; }),
                  _routines.end());
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->_destroyed) return;
  // Routines stop first, then OnDisable, then OnDestroy, so no routine of this component resumes
  // after its teardown. A component that never woke gets neither callback.
  if (c->_hadRoutines) StopRoutines(c);
  if (c->_enabledCalled) {
    c->_enabledCalled = false;
    c->OnDisable();
  }
  if (c->_awoken) c->OnDestroy();
  c->_destroyed = true;
  c->_destroyPending = true;
  // Only emptied: erasing would shift the later entries and make their stored indices wrong in the
  // middle of a flush.
  _components[c->_engineIndex] = nullptr;
  _componentsDirty = true;
  if (c->_updaterIndex < _updaters.size() && _updaters[c->_updaterIndex] == c) {
    _updaters[c->_updaterIndex] = nullptr;
    _updatersDirty = true;
  }
  const size_t ps = c->_pendingStartIndex;
  if (ps < _pendingStart.size() && _pendingStart[ps] == c) _pendingStart[ps] = nullptr;
  for (auto& p : _awakeQueue)  // empty outside a build
    if (p == c) p = nullptr;
}

// Takes the object's own components first, then the children's subtrees, then the links to parent
// or roots. The reset at the end frees obj, so nothing may use it after that.
void Engine::DestroyNow(GameObject* obj) {
  // Children first are detached and destroyed with their parent.
  for (size_t i = 0; i < obj->_components.size(); ++i) DestroyComponentNow(obj->_components[i].get());
  // A copy, because each child erases itself from obj->_children while it is destroyed.
  std::vector<GameObject*> kids = obj->_children;
  for (GameObject* k : kids) {
    // Keeps a Destroy call from one of the callbacks from queueing the child again.
    k->_destroyPending = true;
    DestroyNow(k);
  }
  // Siblings go first to last and roots last to first: each is found at once.
  if (obj->_parent) {
    auto& v = obj->_parent->_children;
    auto it = std::find(v.begin(), v.end(), obj);
    if (it != v.end()) v.erase(it);
  } else {
    auto it = std::find(_roots.rbegin(), _roots.rend(), obj);
    // A reverse iterator's base() lies one past its element: for B in [A, B, C], it.base() points
    // at C and std::next(it).base() at B, the one to erase.
    if (it != _roots.rend()) _roots.erase(std::next(it).base());
  }
  obj->_parent = nullptr;
  obj->_children.clear();
  // The slot is emptied now and the list compacted when the flush ends.
  const size_t i = obj->_objectIndex;
  if (i < _objects.size() && _objects[i].get() == obj) {
    _objectsDirty = true;
    _objects[i].reset();
  }
}

void Engine::FlushDestroyed() {
  // Teardown callbacks may destroy more, so both queues are tried until they stay empty.
  while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
    while (!_destroyComponents.empty()) {
      Component* c = _destroyComponents.back();
      _destroyComponents.pop_back();
      GameObject* owner = c->_owner;
      if (owner->_destroyPending) continue;  // goes with its object
      DestroyComponentNow(c);
      // Drops the owning pointer, which frees the component; the engine's own lists let go of it
      // in the call above.
      auto& v = owner->_components;
      v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
              v.end());
    }
    if (!_destroyObjects.empty()) {
      // Objects already removed with a destroyed ancestor resolve to nothing.
      GameObject* o = _destroyObjects.back().Get();
      _destroyObjects.pop_back();
      if (o) DestroyNow(o);
    }
  }
  if (_objectsDirty) {
    _objectsDirty = false;
    _objects.erase(std::remove(_objects.begin(), _objects.end(), nullptr), _objects.end());
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_objectIndex = i;
  }
  if (_updatersDirty) CompactUpdaters();
  // Slots in _pendingStart are emptied only when a component is destroyed, so this one flag covers
  // both lists.
  if (_componentsDirty) {
    _componentsDirty = false;
    _components.erase(std::remove(_components.begin(), _components.end(), nullptr), _components.end());
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->_engineIndex = i;
    _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), nullptr), _pendingStart.end());
    for (size_t i = 0; i < _pendingStart.size(); ++i) _pendingStart[i]->_pendingStartIndex = i;
  }
}

void Engine::CompactUpdaters() {
  _updatersDirty = false;
  // std::remove keeps the remaining entries in order, so components still update in creation
  // order.
  _updaters.erase(std::remove(_updaters.begin(), _updaters.end(), nullptr), _updaters.end());
  for (size_t i = 0; i < _updaters.size(); ++i) _updaters[i]->_updaterIndex = i;
}

// --- scenes ---

bool Engine::LoadScene(std::string_view name) {
  if (!_scenes.IsRegistered(name)) {
    Debug::LogError("scene \"" + std::string(name) + "\" is not registered");
    return false;
  }
  if (InputObserver* o = _input.OutsideObserver()) o->OnLoadScene(name);
  // A second request before the switch replaces the first; only the last scene named is loaded.
  _pendingScene = std::string(name);
  _hasPendingScene = true;
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  // Clears the pending flag as well, so the next tick does not load the scene again.
  SwitchScene();
  return true;
}

void Engine::SwitchScene() {
  // The flag is cleared and the name copied before any callback runs. A LoadScene made during
  // teardown or by the builder sets them anew, and that switch follows on a later tick.
  _hasPendingScene = false;
  std::string name = _pendingScene;
  const SceneRegistry::Builder* builder = _scenes.Find(name);
  if (!builder) return;
  std::vector<GameObject*> roots = _roots;
  for (GameObject* r : roots)
    if (!r->persistent()) Destroy(r);
  FlushDestroyed();
  // Emptied between teardown and build: the old scene's callbacks still see its tiles, and the
  // builder starts from a blank grid.
  _physics.tiles = TileGrid{};
  _input.ReleaseAll();
  SavePrefs();
  _activeScene = name;
  SceneRegistry::Builder run = *builder;  // the builder may register scenes
  Build([&] { run(*this); });
  // The outermost build has ended by now, so the active components of the new scene have had their
  // Awake, though not their Start.
  if (onSceneLoaded) onSceneLoaded(name);
}

void Engine::SetAppActive(bool active) {
  // Repeated reports of the same state are dropped, so the listeners hear changes only.
  if (active == _appActive) return;
  _appActive = active;
  if (InputObserver* o = _input.OutsideObserver()) o->OnAppActive(active);
  auto listeners = onAppActiveChanged;  // a listener may add another
  for (auto& fn : listeners)
    if (fn) fn(active);
}

void Engine::SavePrefs() {
  if (_prefs && _prefs->DirtyCount() > 0) _prefs->Save();
}

void Engine::CommitPrefsSoon() {
  if (_tickDepth > 0) {
    _commitPending = true;
    return;
  }
  SavePrefs();
}

}  // namespace tz
