#pragma once
// The engine: owns scene objects, runs the fixed tick, schedules delayed calls
// and routines, loads scenes by name, and holds the clocks, input, random
// source, physics, preference store and audio device.
//
// One tick, in order: latch input, pending starts, Update, physics (bodies move,
// trigger contacts), due delayed calls and routines, destruction, scene switch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AudioDevice.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"

namespace tz {

class Ui;

struct EngineConfig {
  PrefStore* prefs = nullptr;     // nullptr: an in-memory store owned by the engine
  AudioDevice* audio = nullptr;   // nullptr: a silent device
  uint64_t seed = 1;
  float autosaveSeconds = 5;      // preference commit interval (real time)
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine components run under (the most recently created live one).
  // With none, an empty stand-in engine and an error line.
  static Engine& Current();
  static bool HasCurrent();
  // As Current() but quiet with no engine: the stand-in then holds class-wide
  // state that is read before the first engine exists (settings, texts).
  static Engine& CurrentOrStandIn();

  // --- objects ---
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a copy of a template at a world position/rotation under a parent.
  GameObject* Instantiate(const Prefab& prefab, Vec3 position, Vec3 euler = {}, GameObject* parent = nullptr);
  // Marks for destruction at the end of the frame (children too).
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  // First active object with this name in the loaded scenes.
  GameObject* Find(std::string_view name) const;
  // Object by a path of names from a root: "Canvas/Panel/Play". Inactive
  // objects are found too when includeInactive.
  GameObject* FindPath(std::string_view path, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : _components)
      if (!c->IsDestroyed())
        if (auto* t = ComponentCast<T>(c))
          if (includeInactive || c->IsActiveAndEnabled()) return t;
    return nullptr;
  }
  // First live component whose class name is `type` (see Component::TypeName).
  Component* FindComponentByType(std::string_view type, bool includeInactive = false) const {
    for (Component* c : _components)
      if (!c->IsDestroyed() && c->TypeName() == type && (includeInactive || c->IsActiveAndEnabled())) return c;
    return nullptr;
  }
  const std::vector<GameObject*>& roots() const { return _roots; }
  // Changes whenever an object is put under another parent (or back among the
  // roots): what caches an order of the hierarchy checks it.
  uint64_t hierarchyVersion() const { return _hierarchyVersion; }
  size_t ObjectCount() const { return _objects.size(); }
  void DontDestroyOnLoad(GameObject* obj);

  // Runs `fn` as one build: components created inside get Awake/OnEnable once
  // it returns, so that fields set after AddComponent are in place.
  void Build(const std::function<void()>& fn);

  // --- frame ---
  void Tick();
  // Called between ticks by the backend; not part of the game state.
  Time& time() { return _time; }
  const Time& time() const { return _time; }
  Input& input() { return _input; }
  Random& random() { return _random; }
  Physics2D& physics() { return _physics; }
  PrefStore& prefs() { return *_prefs; }
  AudioDevice& audio() { return *_audio; }
  Ui& ui() { return *_ui; }

  // --- services ---
  // Game-wide state the engine owns: one T per engine, default-built on first
  // use and destroyed with the engine (newest first), so a new engine starts
  // clean. T needs a default constructor.
  template <class T>
  T& Get() {
    if (T* t = TryGet<T>()) return *t;
    auto holder = std::make_unique<ServiceHolder<T>>();
    T* t = &holder->value;
    const size_t slot = ServiceSlot<T>();
    if (_serviceBySlot.size() <= slot) _serviceBySlot.resize(slot + 1, nullptr);
    _serviceBySlot[slot] = holder.get();
    _services.push_back({slot, std::move(holder)});
    return *t;
  }
  // The service if it was already made, else nullptr (never creates one).
  // One indexed read: class-wide instances resolve through here on every use.
  template <class T>
  T* TryGet() {
    const size_t slot = ServiceSlot<T>();
    if (slot >= _serviceBySlot.size() || !_serviceBySlot[slot]) return nullptr;
    return &static_cast<ServiceHolder<T>*>(_serviceBySlot[slot])->value;
  }

  // --- scenes ---
  SceneRegistry& scenes() { return _scenes; }
  // Requests a load at the end of the frame; false (and a log line) when the
  // name is not registered.
  bool LoadScene(std::string_view name);
  // Loads immediately (outside a tick: start-up, tests).
  bool LoadSceneNow(std::string_view name);
  const std::string& ActiveSceneName() const { return _activeScene; }
  // Called after every scene switch (the renderer resets, the app saves).
  std::function<void(const std::string&)> onSceneLoaded;

  // Internal (components).
  void ScheduleInvoke(Component* c, int method, float delay);
  void CancelInvokes(Component* c, int method);  // -1: all
  bool HasInvoke(const Component* c, int method) const;
  void AddRoutine(Component* c, Routine::Handle h);
  void StopRoutines(Component* c);
  void OnComponentActiveChanged(Component* c, bool nowActive);
  void AwakeComponent(Component* c);
  // Something may have become active, enabled or awake: components waiting
  // for their Start are looked at again on the next tick.
  void NoteActivation() { ++_activations; }
  size_t PendingInvokes() const { return _invokes.size(); }
  size_t RunningRoutines() const {
    size_t n = 0;
    for (auto& r : _routines) n += !r.dead;
    return n;
  }
  // Commits the preference store now (also done on scene loads and every few seconds).
  void SavePrefs();
  // Commits the preference store at the end of this tick (at once outside a
  // tick): what a player earns or pays is on disk before the frame that shows
  // it, and the changes of one action (coins and the item they bought) land in
  // one transaction.
  void CommitPrefsSoon();
  bool CommitPending() const { return _commitPending; }

  // --- app lifecycle ---
  // The backend (or a script) reports the app losing focus, being minimised or
  // sent to the background (false), and coming back (true). The listeners run
  // at once, in order, on every change.
  void SetAppActive(bool active);
  bool AppActive() const { return _appActive; }
  // Asks the app to end after this frame (the main loop and scripts check it).
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }
  std::vector<std::function<void(bool active)>> onAppActiveChanged;

 private:
  friend class GameObject;
  struct ServiceBase {
    virtual ~ServiceBase() = default;
  };
  template <class T>
  struct ServiceHolder : ServiceBase {
    T value{};
  };
  struct ServiceRec {
    size_t slot;
    std::unique_ptr<ServiceBase> holder;
  };
  // A process-wide number per service type, handed out on first use.
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  struct Invoke {
    Ref<Component> target;
    int method;
    double due;
    uint64_t seq;
    bool dead;
  };
  struct RoutineRec {
    Ref<Component> owner;
    Routine::Handle h;
    bool dead;
  };
  void RegisterComponent(Component* c);
  void RunStarts();
  void RunUpdates();
  void RunInvokes();
  void RunRoutines();
  void FlushDestroyed();
  void CompactUpdaters();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void SwitchScene();
  void EndBuild();
  void QueueAwake(Component* c);

  EngineConfig _config;
  std::unique_ptr<PrefStore> _ownedPrefs;
  std::unique_ptr<AudioDevice> _ownedAudio;
  PrefStore* _prefs;
  AudioDevice* _audio;
  std::unique_ptr<Ui> _ui;
  Time _time;
  Input _input;
  Random _random;
  Physics2D _physics;
  SceneRegistry _scenes;
  std::string _activeScene;
  std::string _pendingScene;
  bool _hasPendingScene = false;

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots;
  uint64_t _hierarchyVersion = 0;
  std::vector<Component*> _components;   // creation order
  // The components whose class has an Update of its own, in creation order:
  // one found to have none (Component::Update ran) leaves the list.
  std::vector<Component*> _updaters;
  bool _updatersDirty = false;
  uint64_t _activations = 0;                 // see NoteActivation
  uint64_t _startsCheckedAt = UINT64_MAX;    // _activations when RunStarts last looked
  std::vector<Component*> _pendingStart;
  std::vector<Component*> _startBatch;
  std::vector<Component*> _awakeQueue;
  std::vector<Ref<GameObject>> _destroyObjects;  // resolve to nothing once freed
  std::vector<Component*> _destroyComponents;
  std::vector<Invoke> _invokes;
  std::vector<RoutineRec> _routines;
  uint64_t _invokeSeq = 0;
  int _buildDepth = 0;
  bool _componentsDirty = false;
  bool _objectsDirty = false;  // freed objects left empty slots in _objects
  double _lastAutosave = 0;
  int _tickDepth = 0;           // inside Tick(): commits wait for its end
  bool _commitPending = false;  // CommitPrefsSoon() asked during this tick
  bool _appActive = true;
  bool _quitRequested = false;
  std::vector<ServiceRec> _services;          // creation order; declared last: torn down first
  std::vector<ServiceBase*> _serviceBySlot;  // by ServiceSlot<T>()
};

// Static access to the current engine's preference store, as the game's
// components use it.
struct PlayerPrefs {
  static int GetInt(std::string_view key, int def = 0) { return Engine::Current().prefs().GetInt(key, def); }
  static std::string GetString(std::string_view key, std::string_view def = {}) {
    return Engine::Current().prefs().GetString(key, def);
  }
  static void SetInt(std::string_view key, int v) { Engine::Current().prefs().SetInt(key, v); }
  static void SetString(std::string_view key, std::string_view v) { Engine::Current().prefs().SetString(key, v); }
  static bool HasKey(std::string_view key) { return Engine::Current().prefs().HasKey(key); }
  static void DeleteKey(std::string_view key) { Engine::Current().prefs().DeleteKey(key); }
  static void Save() { Engine::Current().SavePrefs(); }
  // What a player earned or paid: committed before the frame shows it.
  static void CommitSoon() { Engine::Current().CommitPrefsSoon(); }
};

}  // namespace tz
