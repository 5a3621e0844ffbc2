#pragma once
// The ad chest: a skill chest opened by watching a rewarded ad. The ad manager
// stores the chest as its reward target and calls Dropear when the "cofre" ad
// completes.
#include "platform/engine/Component.h"

class CofreAd : public tz::Component {
 public:
  // Hands out the chest's contents.
  virtual void Dropear();
};
