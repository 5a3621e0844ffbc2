/*
 * Runs the settings screen from one table that ties a button's name to its caption key, its option
 * and the way its value is written. Start attaches listeners to the tabs and buttons it finds; a
 * press looks its row up by name, steps the option and redraws the captions from the stored
 * settings, so the labels hold no state of their own. Import and ResetProgress end by loading a
 * scene, so that its screens start from the new data.
 */
#include "presentation/SettingsScreen.h"

#include <filesystem>

#include "core/GameOptions.h"
#include "core/SaveTransfer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/Localization.h"
#include "presentation/UiStyle.h"

namespace tazu {

namespace {

using tz::Localization;
namespace opt = options;

// Setting buttons: the button's name, its caption key, and its setting.
struct Row {
  const char* button;
  const char* key;
  const opt::IntOption* option;  // null: the language
  // How Caption writes the value. The language row's entry is not read, because Caption tests for
  // a null option first.
  enum Show { Percent, OnOff, Dp, Times, Plus, Touch } show;
};

// A new setting needs a row here and a button of the same name in the layout; Start logs a row
// whose button is absent and goes on.
const Row kRows[] = {
    {"Music", "settings_music", &opt::kMusicVolume, Row::Percent},
    {"Effects", "settings_effects", &opt::kEffectsVolume, Row::Percent},
    {"Language", "settings_language", nullptr, Row::Percent},
    {"Vibration", "settings_vibration", &opt::kVibration, Row::OnOff},
    {"Flashing", "settings_flashing", &opt::kReduceFlashing, Row::OnOff},
    {"Shake", "settings_shake", &opt::kReduceShake, Row::OnOff},
    {"Zoom", "settings_zoom", &opt::kCameraZoom, Row::Times},
    {"ButtonSize", "settings_button_size", &opt::kTouchSize, Row::Dp},
    {"Opacity", "settings_opacity", &opt::kTouchOpacity, Row::Percent},
    {"LeftHanded", "settings_left_handed", &opt::kLeftHanded, Row::OnOff},
    {"SafeArea", "settings_safe_area", &opt::kSafeArea, Row::Dp},
    {"TouchButtons", "settings_touch_buttons", &opt::kTouchButtons, Row::Touch},
    {"GameSpeed", "settings_game_speed", &opt::kGameSpeed, Row::Percent},
    {"ExtraLives", "settings_extra_lives", &opt::kExtraLives, Row::Plus},
    {"Invincible", "settings_invincible", &opt::kInvincible, Row::OnOff},
};

// The groups of settings, each a page under "Pages" opened by its tab "Tab" + name.
const char* const kPages[] = {"Sound", "Controls", "Display", "Assists", "Data"};

const Row* FindRow(const std::string& button) {
  for (const Row& r : kRows)
    if (button == r.button) return &r;
  return nullptr;
}

// Takes null, so a FindButton result can be passed straight in; a button without a "Label" child
// or its Text gives null too.
tz::Text* LabelOf(tz::GameObject* o) {
  tz::GameObject* l = o ? o->FindChild("Label") : nullptr;
  return l ? l->GetComponent<tz::Text>() : nullptr;
}

// A setting's button: on its page, or (an older layout) right under the screen.
tz::GameObject* FindButton(tz::GameObject* root, std::string_view name) {
  if (tz::GameObject* o = root->FindChild(name)) return o;
  if (tz::GameObject* pages = root->FindChild("Pages"))
    for (tz::GameObject* page : pages->children())
      if (tz::GameObject* o = page->FindChild(name)) return o;
  return nullptr;
}

}  // namespace

SettingsScreen::SettingsScreen() {
  Bind<&SettingsScreen::Export>("Export");
  Bind<&SettingsScreen::Import>("Import");
  Bind<&SettingsScreen::ResetProgress>("ResetProgress");
}

// Reads the current setting on each call, so it must run after a change, not before. A value of 80
// reads "80%" as Percent, 2 reads "2x" as Times and 3 reads "+3" as Plus. An unknown button gives
// an empty string.
std::string SettingsScreen::Caption(const std::string& button) {
  const Row* r = FindRow(button);
  if (!r) return {};
  std::string value;
  if (!r->option) {
    // An empty language means the system's choice; a stored code other than "es" is captioned as
    // English.
    std::string l = opt::Language();
    value = Localization::Get(l.empty() ? "settings_language_system" : (l == "es" ? "language_es" : "language_en"));
  } else {
    int v = opt::Get(*r->option);
    switch (r->show) {
      case Row::Percent: value = std::to_string(v) + "%"; break;
      case Row::OnOff: value = Localization::Get(v ? "settings_on" : "settings_off"); break;
      case Row::Dp: value = std::to_string(v) + " " + Localization::Get("settings_dp"); break;
      case Row::Times: value = std::to_string(v) + "x"; break;
      case Row::Plus: value = "+" + std::to_string(v); break;
      case Row::Touch:
        // The same numbers as in TouchButtonsShown::Wanted: 1 always, 2 never, the rest automatic.
        value = Localization::Get(v == 1 ? "settings_touch_always" : v == 2 ? "settings_touch_never" : "settings_touch_auto");
        break;
    }
  }
  return Localization::Get(r->key) + ": " + value;
}

void SettingsScreen::Start() {
  const std::string& dataDir = tz::ProgressManager::DataDir();
  // A path set before Start is kept. With no data directory the default falls back to the current
  // one.
  if (saveFile.empty()) saveFile = DefaultSaveFile(dataDir.empty() ? "." : dataDir);
  for (const char* page : kPages) {
    tz::GameObject* tab = gameObject()->FindChild(std::string("Tab") + page);
    tz::GameObject* pages = gameObject()->FindChild("Pages");
    tz::GameObject* node = pages ? pages->FindChild(page) : nullptr;
    auto* b = tab ? tab->GetComponent<tz::Button>() : nullptr;
    // A layout without this tab or page is accepted silently, which lets the older layout without
    // "Pages" work.
    if (!b || !node) continue;
    tab->AddComponent<ui::TabLook>()->page = node;
    // The listener holds a Ref instead of `this`, so a press that comes after the screen is gone
    // finds null and does nothing.
    tz::Ref<SettingsScreen> self(this);
    std::string name = page;
    b->AddListener([self, name] {
      if (SettingsScreen* s = self.Get()) s->ShowPage(name);
    });
  }
  for (const Row& r : kRows) {
    tz::GameObject* o = FindButton(gameObject(), r.button);
    auto* b = o ? o->GetComponent<tz::Button>() : nullptr;
    if (!b) {
      tz::Debug::Log(std::string("SettingsScreen: no button ") + r.button);
      continue;
    }
    tz::Ref<SettingsScreen> self(this);
    std::string name = r.button;
    b->AddListener([self, name] {
      if (SettingsScreen* s = self.Get()) s->Press(name);
    });
  }
  Refresh();
}

void SettingsScreen::ShowPage(const std::string& page) {
  tz::GameObject* pages = gameObject()->FindChild("Pages");
  if (!pages) return;
  // A page is active only if its name matches, so an unknown name hides them all. The tabs need no
  // call here: TabLook follows the pages by itself.
  for (tz::GameObject* p : pages->children()) p->SetActive(p->name() == page);
  Status("");
}

void SettingsScreen::Update() {
  // A language switch rewrites every caption.
  if (_shownLanguage != Localization::Version()) Refresh();
}

void SettingsScreen::Press(const std::string& button) {
  const Row* r = FindRow(button);
  if (!r) return;
  if (r->option) opt::Cycle(*r->option);
  else opt::CycleLanguage();
  tz::Debug::Log("settings: " + button + " " +
                 (r->option ? std::to_string(opt::Get(*r->option)) : "\"" + opt::Language() + "\""));
  // The captions are read back from the stored options, so the label shows what the step really
  // gave.
  Refresh();
}

void SettingsScreen::Refresh() {
  for (const Row& r : kRows)
    if (tz::Text* t = LabelOf(FindButton(gameObject(), r.button))) t->text = Caption(r.button);
  // Recorded once the captions are written, so Update stays idle until the next language switch.
  _shownLanguage = Localization::Version();
}

// Only the text for the key reaches the screen; the detail, a path or an error, goes to the log.
// An empty key clears the line and logs nothing.
void SettingsScreen::Status(const std::string& key, const std::string& detail) {
  tz::GameObject* o = gameObject()->FindChild("Status");
  if (auto* t = o ? o->GetComponent<tz::Text>() : nullptr) t->text = key.empty() ? std::string() : Localization::Get(key);
  if (!key.empty()) tz::Debug::Log("settings: " + key + (detail.empty() ? "" : ": " + detail));
}

void SettingsScreen::Export() {
  // What the player has done so far goes into the file.
  engine().SavePrefs();
  // ExportSave is handed the data directory and not the manager, so progress held in memory must
  // be saved before that call.
  if (tz::ProgressManager* pm = tz::ProgressManager::Instance.Get()) pm->SaveProgress();
  std::string error;
  if (ExportSave(engine().prefs(), tz::ProgressManager::DataDir(), saveFile, error))
    Status("settings_exported", saveFile);
  else
    Status("settings_export_failed", error);
}

// The existence test takes an error code, so a path that cannot be examined counts as missing
// instead of throwing.
void SettingsScreen::Import() {
  // No file is no damage: say where the file was looked for.
  if (std::error_code ec; !std::filesystem::exists(saveFile, ec)) {
    Status("settings_import_missing", saveFile);
    return;
  }
  engine().SavePrefs();
  std::string message, error;
  // A refusal returns before the settings are applied and the scene is loaded again, so the
  // current screen stays up with the reason logged.
  if (!ImportSave(engine().prefs(), tz::ProgressManager::DataDir(), saveFile, message, error)) {
    Status("settings_import_refused", error);
    return;
  }
  Status("settings_imported", message);
  opt::ApplyAll(engine());
  // Every screen reads the new save from the start.
  engine().LoadScene(engine().ActiveSceneName());
}

void SettingsScreen::ResetProgress() {
  tz::PrefStore& prefs = engine().prefs();
  // rfind from position 0 tests the prefix only: "settings.x" stays, while "my.settings.x" is
  // deleted.
  for (auto& [k, v] : prefs.List())
    if (k.rfind("settings.", 0) != 0 && k != "dataPrivacy") prefs.DeleteKey(k);
  engine().SavePrefs();
  // A live manager resets its own progress. Without one the save file is removed directly, and a
  // failed removal is ignored through the error code.
  if (tz::ProgressManager* pm = tz::ProgressManager::Instance.Get()) {
    pm->ResetProgress();
  } else if (std::string path = tz::ProgressManager::SavePath(); !path.empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  if (tz::LivesManager* lives = tz::LivesManager::Instance.Get()) lives->ResetLives();
  tz::Debug::Log("settings: progress reset");
  engine().LoadScene("StartScreenTazu");
}

}  // namespace tazu
