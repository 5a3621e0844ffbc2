#pragma once
// Missions: each row (MisionInfo) shows its progress toward a target read from
// a saved counter; its claim button (MisionButton) pays a fixed reward once and
// marks the mission done for good under "Mision" + id.
//
// A row finds its parts by child name when it is created: "Counter" (label),
// "Fill" (progress image), "Claim" (button with its image) and "Status"
// (a label chosen by translation key).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Ui.h"
#include "platform/services/LocalizedText.h"

class MisionInfo : public tz::Component {
 public:
  MisionInfo();

  std::string _tipoDesafio;  // "ads", "stars", "share" or "dulces"
  int _idMision = 0;
  std::string _lockedstatus;  // "locked", "claim" or "unlocked"
  float _cantidadActual = 0;
  float _cantidadRequerida = 0;
  tz::Ref<tz::Text> _counterText;
  tz::Ref<tz::Image> _fillImage;
  tz::Ref<tz::Button> _btnInteract;
  tz::Ref<tz::Image> _buttonClaim;
  // Entry 1: the ready look (also the share mission's); entry 2: the done look.
  std::vector<std::string> _buttonsSprite{"", "button", "button.pressed"};
  tz::Ref<tz::LocalizedText> _statusText;

  void Awake() override;
  // Loads the saved state and refreshes the row (progress is read only here).
  void Start() override;

  void ButtonUpdate();
  void CheckTipoMision();
  void ButtonLocked();
  void ButtonReadyToClaim();
  void ButtonUnlocked();
  void RewardClaimed();
  void UpdateCounterText() {}

 private:
  void SetStatus(const char* key);
  void SetClaimSprite(size_t index);
};

class MisionButton : public tz::Component {
 public:
  MisionButton();

  // The row whose mission this button completes (the nearest one above when not set).
  tz::Ref<MisionInfo> _misionInfo;
  // The reward the scene binds to this button, and whether it is the share button.
  int _idReward = 0;
  bool _compartir = false;

  void Awake() override;
  // Pays reward `_idReward` (0: 20 coins, 1: 50, 2: unlocks "Hat4", 3: 100,
  // any other: nothing) and closes the mission; a mission already claimed
  // pays nothing more.
  void GetReward(int _idReward);
  void GanarMonedas(int _bonoCoins);
  // The share button: the same as GetReward(3). It shares nothing.
  void Compartir();
  // The button's press: Compartir for the share button, else GetReward(_idReward).
  void Reclamar();
};

// Marks the missions panel.
class Desafios : public tz::Component {};

// One mission of the game, as its row is built.
struct MisionDef {
  int id;
  std::string tipo;     // "ads", "stars", "share", "dulces"
  float requerida;      // target
  int recompensa;       // reward id of its claim button
  std::string textKey;  // translation key of the mission's text
};
// The game's missions, in the order they are listed.
const std::vector<MisionDef>& MisionesDelJuego();
