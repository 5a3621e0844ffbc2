#pragma once
// Skill pieces of a level that follow the learnt skills: the on-screen skill
// button with its cooldown ring, objects shown only once a skill is learnt
// (BotonLevelSkill) or only until then (NpcSkill), and the gate that leaves a
// skill's ability off for the whole level when its key reads 0. Every check
// runs once, when the component starts.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {
class CharacterAbility;
class InputManager;
}  // namespace tz

// A skill button. Using it (its input button going down while it is ready)
// shows the ring full and disables the touch area and the input button; the
// ring empties by 0.05 every _time seconds, the first step at once, so the
// skill is usable again 19 x _time seconds after the use.
class BotonBehaviour : public tz::Component {
 public:
  static constexpr int kPasos = 20;  // ring steps from full to empty

  tz::Ref<tz::Image> _btnFil;         // radial fill over the button
  float _time = 0.5f;                 // seconds between ring steps
  tz::Ref<tz::UiElement> _mmTouch;    // the touch area that fires the skill
  std::string _skillName;             // skill key
  std::string _button;                // input button the skill is fired with
  tz::Ref<tz::InputManager> _input;   // the character's input layer

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void ActualizarFill(bool _estado);
  tz::Routine ActualizarRadial();
  bool coolingDown() const { return _cooling; }

 private:
  void BlockInput(bool blocked);
  int _pasosRestantes = 0;
  bool _cooling = false;
  bool _pendingBlock = false;
};

// Deactivates its object when the skill key reads 0.
class BotonLevelSkill : public tz::Component {
 public:
  std::string _skillName;
  void Start() override;
};

// Deactivates its object once the skill key reads more than 0.
class NpcSkill : public tz::Component {
 public:
  std::string _skillName;
  void Start() override;
};

// On the character: each listed ability whose skill key reads 0 is not
// permitted for the whole level.
class SkillAbilities : public tz::Component {
 public:
  struct Entry {
    std::string skill;
    tz::Ref<tz::CharacterAbility> ability;
  };
  std::vector<Entry> _entries;
  void Start() override;
};

// Empty markers.
class BotonSkills : public tz::Component {};
class CofreDescription : public tz::Component {};
