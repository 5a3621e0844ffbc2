// A talking villager (Tiled type "npc"): its figure, a talk area around it and
// a dialogue box (layout "npc_dialogue") shown while the player stands in the
// area. The box holds one dialogue object per language and NpcIdioma shows
// the one the profile's "Idioma" names (1 when absent; the game never writes
// it). Entry 1 holds the language the game speaks (the settings' choice, else
// the settings file's or the system's) and entry 0 the other one, so every
// player hears the villager in the game's language and a tester who sets
// "Idioma" to 0 hears the other.
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/fx/SpriteAnimation.h"
#include "platform/services/Localization.h"
#include "presentation/NpcIdioma.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

// The villager's tunables; an object's properties override them.
struct NpcSettings {
  std::string line = "npc_guide_line";     // translation key of what it says
  std::string speaker = "npc_guide_name";  // translation key of its name
  float talkWidth = 6;                     // world units of the talk area, centred on it
  float talkHeight = 3;                    // world units, from its feet up
  bool facingRight = true;                 // the figure looks right (its art looks left)
};

// Shows the dialogue box while the player is inside the talk area.
class NpcTalk : public Component {
 public:
  Ref<GameObject> box;
  void OnTriggerEnter2D(Collider2D* other) override { Show(other, true); }
  void OnTriggerExit2D(Collider2D* other) override { Show(other, false); }

 private:
  void Show(Collider2D* other, bool on) {
    if (!other->gameObject()->CompareTag("Player")) return;
    if (GameObject* b = box.Get()) b->SetActive(on);
  }
};

// Languages the dialogue box holds, entry 1 first: the game's, then the other.
void DialogueLanguages(std::string& spoken, std::string& other) {
  // A language without translations falls back to English, as the texts do.
  spoken = Localization::Normalize(Localization::Language()) == "es" ? "es" : "en";
  other = spoken == "es" ? "en" : "es";
}

void FillDialogue(GameObject* d, const std::string& lang, const NpcSettings& s) {
  for (const auto& [part, key] : {std::pair{"Speaker", s.speaker}, std::pair{"Line", s.line}}) {
    GameObject* o = d->FindChild(part);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    if (!t) continue;
    t->text = Localization::GetIn(lang, key);
    if (t->text.empty()) Debug::Log("npc: no \"" + key + "\" in " + lang);
  }
}

}  // namespace

void RegisterNpcPrefabs(std::map<std::string, ObjectFactory>& f) {
  f["npc"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    NpcSettings s;
    s.line = r.StringOr("Line", s.line);
    s.speaker = r.StringOr("Speaker", s.speaker);
    s.talkWidth = r.FloatOr("TalkWidth", s.talkWidth);
    s.talkHeight = r.FloatOr("TalkHeight", s.talkHeight);
    s.facingRight = r.StringOr("Facing", "right") != "left";
    Engine& e = *ctx.engine;
    GameObject* npc = e.CreateObject(o.name.empty() ? "Npc" : o.name);
    npc->SetPosition(ObjectPosition(*ctx.map, o));
    AddAnimatedSprite(*npc, "npc.idle", 2, 2, 9)->flipX = s.facingRight;
    auto* area = npc->AddComponent<Collider2D>();
    area->isTrigger = true;
    area->size = {s.talkWidth, s.talkHeight};
    area->offset = {0, s.talkHeight / 2};

    GameObject* canvas = BuildLayout(e, "npc_dialogue");
    if (!canvas) canvas = MakeCanvas(e, "NpcDialogue", 30);
    GameObject* box = canvas->FindChild("Box");
    auto* idioma = npc->AddComponent<NpcIdioma>();
    std::string spoken, other;
    DialogueLanguages(spoken, other);
    for (const std::string& lang : {other, spoken}) {
      GameObject* d = box ? box->FindChild("Dialogue" + std::to_string(idioma->_dialogos.size())) : nullptr;
      if (!d) {
        Debug::Log("npc: npc_dialogue has no Box/Dialogue" + std::to_string(idioma->_dialogos.size()));
        break;
      }
      FillDialogue(d, lang, s);
      idioma->_dialogos.push_back(d);
    }
    canvas->SetActive(false);
    npc->AddComponent<NpcTalk>()->box = canvas;
    ctx.uiDisable.push_back(canvas);
  };
}

}  // namespace tazu
