/*
 * Gives the character its starting health from the saved profile and pushes each change to
 * TheManager's health label. Start and RecibioDamage both reach the Health component through Salud
 * and stop if there is none. Without a TheManager the health itself is still set, and just the
 * label update is replaced by a log line.
 */
#include "core/VidaChar.h"

#include "core/Personaje.h"
#include "core/ProfileKeys.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"

using tz::Debug;

VidaChar::VidaChar() { Bind<&VidaChar::RecibioDamage>("RecibioDamage"); }

tz::Health* VidaChar::Salud() {
  if (tz::Health* h = _health.Get()) return h;
  // The comma expression stores the found component in `_health` and then returns the raw pointer,
  // so later calls skip the search.
  if (tz::Health* h = gameObject()->GetComponent<tz::Health>()) return _health = h, h;
  Debug::Log("VidaChar: no Health set");
  return nullptr;
}

void VidaChar::Start() { SetearVidaInicial(kVidaPj.Get()); }

void VidaChar::SetearVidaInicial(int _cantidad) {
  tz::Health* h = Salud();
  if (!h) return;
  h->InitialHealth = _cantidad;
  h->MaximumHealth = _cantidad;
  h->CurrentHealth = _cantidad;
  // A revive restores the character's full health from Personaje: keep it in step.
  if (Personaje* p = Personaje::_instance.Get(); p && p->gameObject() == gameObject()) p->_vida = _cantidad;
  if (TheManager* m = TheManager::_instance.Get()) {
    m->_actualHp = h->CurrentHealth;
    m->_maxHp = h->MaximumHealth;
    m->HpData();
  } else {
    Debug::Log("VidaChar: no TheManager for the health label");
  }
}

void VidaChar::RecibioDamage() {
  tz::Health* h = Salud();
  if (!h) return;
  if (TheManager* m = TheManager::_instance.Get()) {
    m->_actualHp = h->CurrentHealth;
    m->HpData();
  } else {
    Debug::Log("VidaChar: no TheManager for the health label");
  }
}
