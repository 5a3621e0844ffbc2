#pragma once
// Scene changes through a loading screen: when a scene named "LoadingScreen"
// is registered, it is loaded first and its LoadingScreen component loads the
// target after a short pause; otherwise the target loads directly.
#include <string>

#include "platform/engine/Engine.h"

namespace tz {

class SceneLoader {
 public:
  static constexpr const char* kLoadingScene = "LoadingScreen";
  // The scene the loading screen goes on to (kept by the current engine).
  static std::string& pendingTarget();
  static void LoadScene(const std::string& name);
};

// In the loading-screen scene: loads SceneLoader::pendingTarget() after Delay
// seconds of unscaled time.
class LoadingScreen : public Component {
 public:
  float Delay = 0.4f;
  void Update() override;

 private:
  float _elapsed = 0;
  bool _done = false;
};

}  // namespace tz
