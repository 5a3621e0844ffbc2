#include "scenes/Panels.h"

#include <string>

#include "core/EndStage.h"
#include "core/NivelManager.h"
#include "core/GameOverTazu.h"
#include "core/PanelFin.h"
#include "core/PostEndStage.h"
#include "core/RevivirUi.h"
#include "scenes/RunTuning.h"
#include "economy/OfertaUno.h"
#include "platform/engine/Log.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/Tween.h"
#include "platform/framework/SceneLoader.h"
#include "presentation/TextFinal.h"
#include "scenes/Prices.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

// Fades a star's full image in; `fadeN` is the id PanelFin plays.
tz::TweenAnimation* StarTween(tz::GameObject* full, int n) {
  auto* tw = full->AddComponent<tz::TweenAnimation>();
  tw->id = "fade" + std::to_string(n);
  tw->type = tz::TweenType::Fade;
  tw->fromAlpha = 0;
  tw->toAlpha = 1;
  tw->duration = 0.4f;
  tw->ease = tz::Ease::OutQuad;
  return tw;
}

// Hands the panel's kills-and-chests rating to the level's timer-and-stars
// manager, whose stars the rating banner shows (the same flags again: no star
// is added or lost). Starts after PanelFin has rated and before the banner.
class RatingToBanner : public tz::Component {
 public:
  tz::Ref<PanelFin> panel;
  tz::Ref<NivelManager> timer;
  void Start() override {
    PanelFin* p = panel.Get();
    NivelManager* t = timer.Get();
    if (p && t) t->SetStars(p->_totalStars);
  }
};

tz::FeedbackPlayer* SoundPlayer(tz::GameObject& root, const char* clip) {
  auto* fb = root.AddComponent<tz::FeedbackPlayer>();
  fb->items.push_back(tz::FeedbackSound{clip, 0.8f});
  return fb;
}

// The rating banner behind the title: its picture for 1, 2 or 3 stars (the
// gold one shimmering without its shadow), a sound, a second one for 3 stars,
// then the continue button.
void AttachBanner(tz::GameObject& root, PanelFin* panel) {
  tz::GameObject* banner = root.FindChild("Banner");
  tz::GameObject* shadow = root.FindChild("BannerShadow");
  auto* timer = root.engine().FindObjectOfType<NivelManager>();
  auto* glue = root.AddComponent<RatingToBanner>();
  glue->panel = panel;
  glue->timer = timer;
  auto* text = root.AddComponent<TextFinal>();
  text->_nivelManager = timer;
  if (banner) text->_textImg = banner->GetComponent<tz::Image>();
  text->_optionTexts = {"banner.star1", "banner.star2", "banner.star3"};
  if (shadow) text->_shadow = shadow->GetComponent<tz::Image>();
  text->_rainbowMat = tz::Material{tz::kRainbowMaterial};
  text->_sfx = {SoundPlayer(root, "sfx_banner"), SoundPlayer(root, "sfx_rainbow")};
  text->_btnContinuar = root.FindChild("Next");
}

}  // namespace

tz::Prefab MakeEndLevelPanel() {
  return tz::MakePrefab("EndPanel", [](tz::GameObject& root) {
    BuildLayout(root.engine(), "end_panel", &root);
    // Stars, in order; each one's end plays the next (PlayNextStar checks the rating).
    auto* panel = root.AddComponent<PanelFin>();
    tz::Ref<PanelFin> owner = panel;
    for (int n = 1; n <= 3; ++n) {
      tz::GameObject* star = root.FindChild("Star" + std::to_string(n));
      tz::GameObject* full = star ? star->FindChild("Full") : nullptr;
      if (!full) {
        tz::Debug::Log("EndPanel: no Star" + std::to_string(n) + "/Full in the layout");
        continue;
      }
      tz::TweenAnimation* tw = StarTween(full, n);
      panel->_dgAnim.push_back(tw);
      if (n < 3)
        tw->onComplete.push_back([owner, n] {
          if (PanelFin* p = owner.Get()) p->PlayNextStar(n + 1);
        });
    }
    AttachBanner(root, panel);
  });
}

tz::Prefab MakeOfferPanel() {
  return tz::MakePrefab("OfferPanel", [](tz::GameObject& root) {
    BuildLayout(root.engine(), "offer", &root);
    root.AddComponent<OfertaUno>()->_cantidad = PriceList::Game().offer;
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
    BuildLayout(root.engine(), "revive_panel", &root);
    auto* ui = root.AddComponent<RevivirUi>();
    ui->_tiempoLimite = RunTuning::Game().reviveSeconds;
    ui->_tiempoTrasAnuncio = RunTuning::Game().reviveSecondsAfterAd;
  });
}

void MakeGameOverScene(tz::Engine& engine) {
  tz::GameObject* canvas = BuildLayout(engine, "game_over");
  if (!canvas) canvas = MakeCanvas(engine, "Canvas");
  canvas->AddComponent<GameOverTazu>();
}

void MakeLoadingScene(tz::Engine& engine) {
  tz::GameObject* cam = engine.CreateObject("Main Camera");
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = c2->backgroundBottom = tz::Tint::Rgb(20, 16, 28);
  tz::GameObject* canvas = BuildLayout(engine, "loading");
  if (!canvas) canvas = MakeCanvas(engine, "UI");
  canvas->AddComponent<tz::LoadingScreen>();
}

}  // namespace tazu
