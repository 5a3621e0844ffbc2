#pragma once
// The economy's screens, each a layout file plus its components: the main
// menu "StartScreenTazu" and the home scene "Inicio", the equipment shop and
// the coin shop spawned over the menu, and the wardrobe scene "Armario".
// Their scene data (prices, properties texts, preview sprites, materials)
// lives here.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tazu {

// The equipment shop panel: the coin panel (PostEndStage), ShoppingManager,
// the three browsers and the purchase and choose views (layout equipment_shop).
tz::Prefab MakeEquipmentShopPanel();
// The main menu's coin shop: a coin panel with its balance (layout coin_shop).
tz::Prefab MakeCoinShopPanel();
// One template per hat index: for a world character (a sprite on the "head"
// point of its body sprite) or for a UI figure (an image on that point).
std::vector<tz::Prefab> MakeHatPrefabs(bool ui);
// Puts the worn hat on a world character: a "HeadBone" node on the character
// and a hat holder that joins that bone when it starts (HuesoPos), so the hat
// follows the character wherever it goes; the hat sits on its head point.
void PutHatOnHead(tz::GameObject* character);
// Number of hats in the wardrobe.
int HatCount();
// Colour of a shirt index (the wardrobe's shirt materials).
tz::Material ShirtMaterial(int index);
int ShirtCount();

void RegisterShopScenes(tz::Engine& engine);

}  // namespace tazu
