#pragma once
// The ad chest: opened through a rewarded ad of placement "cofre". CheckAd (the
// chest's open action: the scene binds it to the "Yes" of the question the
// chest asks when touched) registers the chest as the ad manager's reward
// target and asks for the ad;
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

  CofreAd();
  void CheckAd();
  // Hands out the chest's contents (the "cofre" ad completed).
  virtual void Dropear();
  void AprenderSkill(const std::string& _nombreSkill);
  void Eliminar();
  // Skill keys a skill chest can teach.
  static bool IsChestSkill(const std::string& name);
};
