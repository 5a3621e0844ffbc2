#pragma once
// What the Halloween templates do in a level:
//   GhostHaunt    the ghost drifts around its spawn point and flees from the
//                 player within a leash; touched while the player carries a
//                 candy it is caught, which saves the level's candies.
//   CandyPickup   a candy: touched by the player it is counted and goes away.
//   WitchFlight   the witch glides to the perch she was sent to and bobs there.
//   WitchShot     her slow shot: flies straight and goes away after a while
//                 (its touch damage is the framework's DamageOnTouch).
//   WitchWake     an area that spawns the witch and starts her routine the
//                 first time the player walks in.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class EventoHalloween;

class GhostHaunt : public tz::Component {
 public:
  float leash = 4;        // furthest it drifts from its spawn point, units
  float fleeRange = 3;    // the player closer than this makes it flee
  float speed = 2.2f;     // units per second (the player runs at 6)
  float bob = 0.25f;      // height of its floating, units
  tz::Ref<tz::SpriteRenderer> sprite;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(tz::Collider2D* other) override;
  // True when a touch now would catch it: the player holds at least one candy.
  static bool Catchable();

 private:
  tz::Vec3 _home{};
  float _t = 0;
  float _offset = 0;  // current horizontal offset from home
};

class CandyPickup : public tz::Component {
 public:
  void OnTriggerEnter2D(tz::Collider2D* other) override;
};

class WitchFlight : public tz::Component {
 public:
  tz::Vec3 destination{};
  float speed = 5;  // units per second
  tz::Ref<tz::SpriteRenderer> sprite;
  void Start() override { destination = gameObject()->position(); _base = destination; }
  void Update() override;

 private:
  tz::Vec3 _base{};  // where she flies, without her bobbing
  float _t = 0;
};

class WitchShot : public tz::Component {
 public:
  tz::Vec3 velocity{};
  float lifetime = 5;  // seconds
  void Update() override;
  void OnTriggerEnter2D(tz::Collider2D* other) override;

 private:
  float _age = 0;
};

class WitchWake : public tz::Component {
 public:
  tz::Ref<EventoHalloween> evento;
  void OnTriggerEnter2D(tz::Collider2D* other) override;

 private:
  bool _done = false;
};
