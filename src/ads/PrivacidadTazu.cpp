/*
 * Records the player's answer on ad consent and decides whether the first scene asks for it or
 * moves on. Both answers save the same value, which means only that the question was answered;
 * which answer it was is asked of the advertising facade, as the options label does. In the first
 * scene Grant and Revoke neither close the panel nor change scene, so Seguir has to follow them.
 */
#include "ads/PrivacidadTazu.h"

#include "core/ProfileKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/Ads.h"
#include "platform/services/LocalizedText.h"

namespace {

void RecordGrant() {
  tz::Ads::GrantConsent(tz::Ads::PrimaryNetwork());
  kDataPrivacy.Set(kSi);
}

void RecordRevoke() {
  tz::Ads::RevokeConsent();
  kDataPrivacy.Set(kSi);
}

}  // namespace

PrivacidadTazu::PrivacidadTazu() {
  Bind<&PrivacidadTazu::Grant>("Grant");
  Bind<&PrivacidadTazu::Revoke>("Revoke");
  Bind<&PrivacidadTazu::Seguir>("Seguir");
}

void PrivacidadTazu::Awake() {
  if (!_panelData) _panelData = gameObject()->FindChild("Panel");
}

void PrivacidadTazu::Start() {
  tz::GameObject* panel = _panelData.Get();
  if (kDataPrivacy.Get() == kNo) {
    if (panel) panel->SetActive(true);
    return;
  }
  if (panel) panel->SetActive(false);
  engine().LoadScene(kStartScene);
}

void PrivacidadTazu::Grant() { RecordGrant(); }

void PrivacidadTazu::Revoke() { RecordRevoke(); }

// Saves no answer itself, so going on without Grant or Revoke leaves the stored value as it was.
void PrivacidadTazu::Seguir() {
  if (tz::GameObject* panel = _panelData.Get()) panel->SetActive(false);
  engine().LoadScene(kStartScene);
}

OpcionesPrivacidad::OpcionesPrivacidad() {
  Bind<&OpcionesPrivacidad::Grant>("Grant");
  Bind<&OpcionesPrivacidad::Revoke>("Revoke");
}

void OpcionesPrivacidad::Start() { Refresh(); }

void OpcionesPrivacidad::Grant() {
  RecordGrant();
  Refresh();
}

void OpcionesPrivacidad::Revoke() {
  RecordRevoke();
  Refresh();
}

void OpcionesPrivacidad::Refresh() {
  tz::GameObject* label = gameObject()->FindChild("Current");
  if (!label) return;
  auto* t = label->GetComponent<tz::LocalizedText>();
  if (!t) t = label->AddComponent<tz::LocalizedText>();
  t->SetKey(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()) ? "privacy_on" : "privacy_off");
}
