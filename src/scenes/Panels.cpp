#include "scenes/Panels.h"

#include <string>

#include "core/EndStage.h"
#include "core/GameOverTazu.h"
#include "core/PanelFin.h"
#include "core/PostEndStage.h"
#include "core/RevivirUi.h"
#include "economy/OfertaUno.h"
#include "platform/engine/Log.h"
#include "platform/fx/Tween.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

constexpr tz::Tint kTitleColor = tz::Tint::Rgb(255, 230, 120);

// Runs `fn` on the level's EndStage when a button is clicked.
template <auto M>
std::function<void()> OnEndStage() {
  return [] {
    tz::Engine& e = tz::Engine::Current();
    if (EndStage* s = e.FindObjectOfType<EndStage>()) (s->*M)();
    else tz::Debug::Log("EndPanel: no EndStage in the scene");
  };
}

// A star slot: the empty star with the full star over it, faded in by `fadeN`.
tz::TweenAnimation* MakeStar(tz::GameObject* parent, int n, float x, float y) {
  tz::Image* empty = MakeImage(parent, "Star" + std::to_string(n), "star.empty", x, y, 24, 24);
  tz::Image* full = MakeImage(empty->gameObject(), "Full", "star.full", 0, 0, 24, 24);
  full->color.a = 0;  // hidden until its tween plays
  auto* tw = full->gameObject()->AddComponent<tz::TweenAnimation>();
  tw->id = "fade" + std::to_string(n);
  tw->type = tz::TweenType::Fade;
  tw->fromAlpha = 0;
  tw->toAlpha = 1;
  tw->duration = 0.4f;
  tw->ease = tz::Ease::OutQuad;
  return tw;
}

}  // namespace

tz::Prefab MakeEndLevelPanel() {
  return tz::MakePrefab("EndPanel", [](tz::GameObject& root) {
    tz::GameObject* r = &root;
    auto* panel = root.AddComponent<PanelFin>();
    MakePanel(r, "Box", 90, 24, 300, 222);
    Localize(MakeLabel(r, "Title", 90, 34, 300, 16, "¡Nivel completado!", 2, tz::TextAlign::Center, kTitleColor), "level_complete");

    // Stars, in order; each one's end plays the next (PlayNextStar checks the rating).
    tz::Ref<PanelFin> owner = panel;
    for (int n = 1; n <= 3; ++n) {
      tz::TweenAnimation* tw = MakeStar(r, n, 240 - 12 + (n - 2) * 36.0f, 62);
      panel->_dgAnim.push_back(tw);
      if (n < 3)
        tw->onComplete.push_back([owner, n] {
          if (PanelFin* p = owner.Get()) p->PlayNextStar(n + 1);
        });
    }

    Localize(MakeLabel(r, "CoinsCaption", 130, 100, 100, 12, "Monedas"), "coins");
    panel->_coinText = MakeLabel(r, "Coins", 250, 100, 100, 12, "0", 1, tz::TextAlign::Right);
    Localize(MakeLabel(r, "KillsCaption", 130, 116, 100, 12, "Enemigos"), "kills");
    panel->_mobText = MakeLabel(r, "Kills", 250, 116, 100, 12, "0", 1, tz::TextAlign::Right);
    Localize(MakeLabel(r, "ChestsCaption", 130, 132, 100, 12, "Cofres"), "chests");
    panel->_cofreText = MakeLabel(r, "Chests", 250, 132, 100, 12, "0/0", 1, tz::TextAlign::Right);

    Localize(MakeButton(r, "Replay", "Repetir", 106, 160, 84, 22, OnEndStage<&EndStage::JugarElMismo>()), "replay");
    Localize(MakeButton(r, "Next", "Siguiente", 198, 160, 84, 22, OnEndStage<&EndStage::JugarSiguienteNivel>()), "next");
    Localize(MakeButton(r, "Home", "Inicio", 290, 160, 84, 22, OnEndStage<&EndStage::IrInicio>()), "home");
    Localize(MakeButton(r, "Shop", "Tienda", 150, 192, 84, 22, [owner] {
      if (PanelFin* p = owner.Get()) p->MostrarCompras();
    }), "shop");
    tz::Button* bonus = MakeButton(r, "Bonus", "Bonus +200", 246, 192, 84, 22, [owner] {
      if (PanelFin* p = owner.Get()) p->MostrarAdParaBonoCoins();
    });
    Localize(bonus, "bonus_button");
    panel->_btnAd = bonus->gameObject();
  });
}

tz::Prefab MakeOfferPanel() {
  return tz::MakePrefab("OfferPanel", [](tz::GameObject& root) {
    BuildLayout(root.engine(), "offer", &root);
    root.AddComponent<OfertaUno>();
  });
}

tz::Prefab MakeShopPanel() {
  return tz::MakePrefab("ShopPanel", [](tz::GameObject& root) {
    BuildLayout(root.engine(), "level_shop", &root);
    auto* shop = root.AddComponent<PostEndStage>();
    if (tz::GameObject* l = root.FindChild("Coins")) shop->_coinTotal = l->GetComponent<tz::Text>();
    shop->_btnAd = root.FindChild("Ad");
    shop->_panelOferta = MakeOfferPanel();
  });
}

tz::Prefab MakeRevivePanel() {
  return tz::MakePrefab("RevivePanel", [](tz::GameObject& root) {
    tz::GameObject* r = &root;
    auto* ui = root.AddComponent<RevivirUi>();
    tz::Ref<RevivirUi> owner = ui;
    MakePanel(r, "Box", 130, 70, 220, 130);
    Localize(MakeLabel(r, "Title", 130, 82, 220, 16, "¿Revivir?", 2, tz::TextAlign::Center, kTitleColor), "revive_question");
    tz::Image* back = MakeImage(r, "BarBack", "", 150, 112, 180, 8);
    back->color = tz::Tint::Rgb(40, 24, 16);
    tz::Image* bar = MakeImage(r, "Bar", "", 150, 112, 180, 8);
    bar->color = tz::Tint::Rgb(230, 80, 60);
    bar->fillMode = tz::FillMethod::Horizontal;
    ui->_barra = bar;
    Localize(MakeButton(r, "WatchAd", "Ver anuncio", 146, 140, 90, 24, [owner] {
      if (RevivirUi* u = owner.Get()) u->QuiereAnuncio();
    }), "watch_ad");
    Localize(MakeButton(r, "Refuse", "No, gracias", 244, 140, 90, 24, [owner] {
      if (RevivirUi* u = owner.Get()) u->NoQuiereAd();
    }), "no_thanks");
  });
}

void MakeGameOverScene(tz::Engine& engine) {
  tz::GameObject* canvas = MakeCanvas(engine, "Canvas");
  auto* go = canvas->AddComponent<GameOverTazu>();
  tz::Ref<GameOverTazu> owner = go;
  MakeFullscreenShade(canvas, "Backdrop", 0.85f);
  Localize(MakeLabel(canvas, "Title", 0, 90, 480, 20, "Fin del juego", 3, tz::TextAlign::Center, tz::Tint::Rgb(230, 80, 60)), "game_over");
  Localize(MakeButton(canvas, "Retry", "Reintentar", 140, 160, 90, 24, [owner] {
    if (GameOverTazu* g = owner.Get()) g->Reintentar();
  }), "retry");
  Localize(MakeButton(canvas, "Home", "Inicio", 250, 160, 90, 24, [owner] {
    if (GameOverTazu* g = owner.Get()) g->IrInicio();
  }), "home");
}

}  // namespace tazu
