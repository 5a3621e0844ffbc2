/*
 * Resets the lives keeper once on start, then leaves the label to the shared Lifes::Escribir on
 * every update.
 */
#include "core/ResetVida.h"

#include "core/Lifes.h"
#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"

void ResetVida::Start() {
  if (tz::LivesManager* lives = tz::LivesManager::Instance.Get()) lives->ResetLives();
  else tz::Debug::Log("ResetVida: no lives keeper to reset");
}

void ResetVida::Update() { Lifes::Escribir(_txtLifes, _reported, "ResetVida"); }
