// The reward and consent screens: the consent scene (the app's first), the
// daily-reward and missions layouts and the components their nodes name.
#include "ads/AdsInitializer.h"
#include "ads/Misiones.h"
#include "ads/PrivacidadTazu.h"
#include "ads/TomarDaily.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/DailyRewards.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

// Mission rows go in two columns, left to right then down.
constexpr float kColumnWidth = 204;  // virtual pixels from one column to the next
constexpr float kRowHeight = 46;     // and from one row to the next

// Builds one "mission_row" layout per mission of the game under its object and
// sets each row's mission, target and claim reward.
class MisionesLista : public tz::Component {
 public:
  void Start() override {
    int index = 0;
    for (const MisionDef& m : MisionesDelJuego()) {
      tz::GameObject* slot = MakeNode(gameObject(), "Mision" + std::to_string(m.id), kColumnWidth * static_cast<float>(index % 2),
                                      kRowHeight * static_cast<float>(index / 2));
      ++index;
      BuildLayout(engine(), "mission_row", slot);
      tz::GameObject* row = slot->FindChild("Row");
      auto* info = row ? row->GetComponent<MisionInfo>() : nullptr;
      if (!info) {
        tz::Debug::Log("MisionesLista: the row layout has no MisionInfo");
        continue;
      }
      info->_tipoDesafio = m.tipo;
      info->_idMision = m.id;
      info->_cantidadRequerida = m.requerida;
      // The claim button shows the row's state: grey while locked (the layout's
      // look), the plain yellow when it can be taken, pale once taken.
      info->_buttonsSprite = {"", "button", "button.done"};
      if (tz::GameObject* title = row->FindChild("Title"))
        if (auto* t = title->GetComponent<tz::Text>()) Localize(t, m.textKey);
      if (tz::GameObject* claim = row->FindChild("Claim")) {
        if (auto* b = claim->GetComponent<MisionButton>()) {
          b->_idReward = m.recompensa;
          b->_compartir = m.tipo == "share";
        }
        // Pressable from the start only for sharing; the others once their target is met.
        if (auto* b = claim->GetComponent<tz::Button>()) b->interactable = m.tipo == "share";
      }
      if (info->_fillImage) info->_fillImage->fillMode = tz::FillMethod::Horizontal;
    }
  }
};

template <class T>
void Factory(const char* name) {
  RegisterLayoutComponent(name, [](tz::GameObject& o) { o.AddComponent<T>(); });
}

}  // namespace

void RegisterRewardScreens(tz::Engine& engine) {
  Factory<TomarDaily>("TomarDaily");
  Factory<tz::DailyRewardsView>("DailyRewardsView");
  Factory<Desafios>("Desafios");
  Factory<MisionesLista>("MisionesLista");
  Factory<MisionInfo>("MisionInfo");
  Factory<MisionButton>("MisionButton");
  Factory<PrivacidadTazu>("PrivacidadTazu");
  Factory<OpcionesPrivacidad>("OpcionesPrivacidad");

  engine.scenes().Register(kConsentScene, [](tz::Engine& e) {
    tz::GameObject* cam = e.CreateObject("Main Camera");
    auto* c2 = cam->AddComponent<tz::Camera2D>();
    c2->background = tz::Tint::Rgb(62, 44, 92);
    c2->backgroundBottom = tz::Tint::Rgb(214, 112, 140);
    // The ad manager starts here, whatever the answer: nothing waits for consent.
    e.Instantiate(tz::MakeAdsManagerPrefab(), {});
    BuildLayout(e, "consent");
  });
}

}  // namespace tazu
