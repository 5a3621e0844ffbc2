#pragma once
// The Halloween candy hunt of one level. Until the level's candies have been
// saved once ("Candy" + level number holds "yes"), the level start spawns a
// ghost and a candy. Picked candies are counted; saving adds the count to the
// lifetime total "totalCandy", switches the level off for good ("no") and
// destroys the ghost's spawn point with everything under it. The witch's
// routine writes a debug line for each shot and move, and the witches spawned
// under _padre shoot and move with it.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"

class BrujaMove;

class EventoHalloween : public tz::Component {
 public:
  // The event of the running level: the first one that starts while none is
  // registered. A destroyed event resolves to nothing, so the next one takes over.
  static inline tz::EngineRef<EventoHalloween> _instance;

  int _candyLevel = 0;            // scene: number of the level in the candy keys
  std::string _candyCanAppear;    // "yes"/"no", loaded when the component starts
  int _candyCounter = 0;          // candies picked since the level was loaded
  tz::Ref<tz::GameObject> _spawnPos;  // ghost position and parent; saving destroys it
  tz::Ref<tz::GameObject> _candyPos;  // candy position and parent
  tz::Ref<tz::GameObject> _padre;     // witch position and parent
  tz::Prefab _ghost;
  tz::Prefab _candy;
  tz::Prefab _bruja;
  // Scene values no code reads.
  std::string _enemy;
  std::vector<tz::Ref<tz::GameObject>> _posiciones;

  EventoHalloween();
  void Start() override;

  void SpawnGhost();
  void SpawnCandy();
  void SpawnBruja();
  // The witch's routine: shoot, 0.5 s, move, 2 s, until the component goes away.
  tz::Routine Bruja();
  // Starts Bruja() on this component (the entry the level's events call by name).
  void EmpezarBruja();
  void Shoot();
  void RePosicion();
  void SaveCandy();
  void DestruirFantasma();

 private:
  // Runs `fn` on every live witch spawned under _padre.
  void ForEachBruja(const std::function<void(BrujaMove&)>& fn);
};
