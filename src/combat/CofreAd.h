#pragma once
// The ad chest: opened through a rewarded ad of placement "cofre". CheckAd
// registers the chest as the ad manager's reward target and asks for the ad;
// when it completes, the ad manager calls Dropear: a "skill" chest teaches
// _nombreSkills, any other drops copies of _drops at the chest. Without an ad
// manager the chest opens with no reward. A skipped or failed ad leaves the
// chest closed (and registered).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Prefab.h"

namespace tz {
class FeedbackPlayer;
class Collider2D;
}  // namespace tz

class CofreAd : public tz::Component {
 public:
  static constexpr const char* kSkill = "skill";

  std::string _tipoCofre = "gratis";
  std::vector<tz::Prefab> _drops;
  tz::Ref<tz::FeedbackPlayer> _openChestVfx;
  std::string _nombreSkills;
  // Whether the player chose the ad the chest asked for last (its open
  // action), or it came by walking into the chest: only chosen ads count
  // toward the "ads" missions.
  bool _anuncioElegido = true;

  CofreAd();
  // Walking into the chest asks for its ad too, unchosen.
  void OnTriggerEnter2D(tz::Collider2D* other) override;
  // The chest's open action, chosen by the player.
  void CheckAd();
  // Hands out the chest's contents (the "cofre" ad completed).
  virtual void Dropear();
  void AprenderSkill(const std::string& _nombreSkill);
  void Eliminar();
  // Skill keys a skill chest can teach.
  static bool IsChestSkill(const std::string& name);
};
