#pragma once
// Plays a feedback for what its trigger touches: `_feeds[0]` for a
// "Colisionador" marker numbered 0, `_feeds[1]` for one with another number,
// `_feeds[2]` for the player. Missing entries are log lines, never reads
// past the list.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/fx/FeedbackPlayer.h"

class ColisionDetector : public tz::Component {
 public:
  static constexpr size_t kFeedsNeeded = 3;

  std::vector<tz::Ref<tz::FeedbackPlayer>> _feeds;
  tz::Ref<tz::Component> _charLader;  // ladder ability, kept for the scenes, not read

  void OnTriggerEnter2D(tz::Collider2D* other) override;

 private:
  void Play(size_t index);
};
