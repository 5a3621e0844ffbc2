#pragma once
// Small helpers that build UI objects in code: canvases, labels, images,
// nine-slice panels and buttons, positioned in virtual pixels (480x270, y down).
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tazu {

tz::GameObject* MakeCanvas(tz::Engine& e, const std::string& name, int sortOrder = 0);
tz::GameObject* MakeNode(tz::GameObject* parent, const std::string& name, float x, float y);
tz::Text* MakeLabel(tz::GameObject* parent, const std::string& name, float x, float y, float w, float h,
                    const std::string& text, int scale = 1, tz::TextAlign align = tz::TextAlign::Left,
                    tz::Tint color = tz::Tint::White());
tz::Image* MakeImage(tz::GameObject* parent, const std::string& name, const std::string& sprite, float x, float y,
                     float w, float h);
tz::Image* MakePanel(tz::GameObject* parent, const std::string& name, float x, float y, float w, float h);
// A button with a nine-slice background and a centred label (child "Label").
tz::Button* MakeButton(tz::GameObject* parent, const std::string& name, const std::string& label, float x, float y,
                       float w, float h, std::function<void()> onClick = nullptr);
// A full-screen black image used as the screen fader.
tz::Image* MakeFullscreenShade(tz::GameObject* parent, const std::string& name, float alpha);

// Makes a label (or a button's label) follow a translation key; returns it.
tz::Text* Localize(tz::Text* label, const std::string& key);
tz::Button* Localize(tz::Button* button, const std::string& key);

// Creates the lives keeper (persistent) unless one is registered; its starting
// lives are RunTuning's (run.json, or the settings file's "startingLives"),
// its game-over scene "GameOver".
void EnsureLivesManager(tz::Engine& e);

// Registered by the scene files.
void RegisterMenuScenes(tz::Engine& engine);
void RegisterLevelScenes(tz::Engine& engine);
// The consent scene and the daily-reward, missions and privacy screens.
void RegisterRewardScreens(tz::Engine& engine);
// The level menu "Niveles" (registered with the menu scenes).
void RegisterLevelMenuScene(tz::Engine& engine);

}  // namespace tazu
