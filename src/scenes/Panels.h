#pragma once
// Object templates of the level-end panels (end of level, shop with its coin
// panel, coin offer, revive offer) and the game-over and loading scenes'
// content. The end, revive, game-over and loading screens are the layouts
// assets/ui/end_panel, revive_panel, game_over and loading; the others are
// laid out here in virtual pixels (480x270). Objects are named so that scripts can tap them:
// "EndPanel/Next", "EndPanel/Bonus", "ShopPanel/Next", "RevivePanel/WatchAd"...
#include "platform/engine/Engine.h"

namespace tazu {

// Title, coin/kill/chest labels, three stars ("StarN" with a "Full" child whose
// fade tween "fadeN" chains to the next star) and the buttons Replay, Next,
// Home, Shop and Bonus.
tz::Prefab MakeEndLevelPanel();
// The level's shop (layout level_shop): the coin panel (PostEndStage) with its
// coin icon and balance label "Coins", and the buttons Next, Menu, Ad, Skills
// and Close.
tz::Prefab MakeShopPanel();
// The coin panel's offer (layout offer, OfertaUno): a "MegaOferta +500" button
// ("MegaOferta") that credits the coin panel it belongs to, and Close; it sits
// beside the shop's box, clear of its buttons.
tz::Prefab MakeOfferPanel();
// The revive offer: "¿Revivir?", a countdown bar ("Bar"), WatchAd and Refuse.
tz::Prefab MakeRevivePanel();
// Builds the game-over scene's content in the current scene: a canvas
// ("Canvas") with GameOverTazu, the title and the buttons Retry and Home.
void MakeGameOverScene(tz::Engine& engine);
// The loading screen between scenes: a dark backdrop and "Cargando...".
void MakeLoadingScene(tz::Engine& engine);

}  // namespace tazu
