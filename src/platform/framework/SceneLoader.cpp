#include "platform/framework/SceneLoader.h"

#include "platform/engine/Log.h"

namespace tz {

namespace {
struct LoaderState {
  std::string pendingTarget;
};
}  // namespace

std::string& SceneLoader::pendingTarget() { return Engine::CurrentOrStandIn().Get<LoaderState>().pendingTarget; }

void SceneLoader::LoadScene(const std::string& name) {
  if (!Engine::HasCurrent()) {
    Debug::LogError("scene loader: no engine to load " + name);
    return;
  }
  Engine& e = Engine::Current();
  // An unknown target goes straight to the engine, which refuses it with a log
  // line, rather than stranding the player on the loading screen.
  if (name != kLoadingScene && e.scenes().IsRegistered(kLoadingScene) && e.scenes().IsRegistered(name)) {
    pendingTarget() = name;
    e.LoadScene(kLoadingScene);
    return;
  }
  e.LoadScene(name);
}

void LoadingScreen::Update() {
  if (_done) return;
  _elapsed += engine().time().unscaledDeltaTime;
  if (_elapsed < Delay) return;
  _done = true;
  if (SceneLoader::pendingTarget().empty()) {
    Debug::LogError("loading screen: no target scene");
    return;
  }
  std::string target = SceneLoader::pendingTarget();
  SceneLoader::pendingTarget().clear();
  engine().LoadScene(target);
}

}  // namespace tz
