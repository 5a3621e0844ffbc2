/*
 * Ties the button on its own object to the engine's shared FullscreenControl once, in Awake; each
 * press then fetches the control again and calls its toggle.
 */
#include "presentation/FullscreenButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/VirtualScreen.h"

namespace tazu {

void FullscreenButton::Awake() {
  if (!engine().Get<tz::FullscreenControl>().Available()) {
    gameObject()->SetActive(false);
    return;
  }
  tz::Button* b = gameObject()->GetComponent<tz::Button>();
  if (!b) {
    tz::Debug::Log("FullscreenButton: " + gameObject()->name() + " is not a button");
    return;
  }
  // The listener holds the engine, not this component, so it never reads the component's members.
  tz::Engine* e = &engine();
  b->AddListener([e] {
    auto& fs = e->Get<tz::FullscreenControl>();
    if (!fs.toggle) return;
    const bool was = fs.active && fs.active();
    tz::Debug::Log(was ? "fullscreen: leaving" : "fullscreen: asked for");
    fs.toggle();
  });
}

}  // namespace tazu
