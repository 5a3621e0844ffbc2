#include "scenes/UiBuilder.h"

namespace tazu {

void RegisterMenuScenes(tz::Engine& engine) {
  engine.scenes().Register("StartScreenTazu", [](tz::Engine& e) {
    tz::GameObject* cam = e.CreateObject("Main Camera");
    cam->AddComponent<tz::Camera2D>();
    tz::GameObject* canvas = MakeCanvas(e, "UI");
    MakeLabel(canvas, "Title", 0, 60, 480, 40, "TAZU", 4, tz::TextAlign::Center, tz::Tint::Rgb(255, 230, 120));
    MakeButton(canvas, "Play", "Jugar", 190, 150, 100, 24, [&e] { e.LoadScene("Level 1"); });
  });
}

}  // namespace tazu
