/*
 * Ends the level when the heart touches the finish: the kiss is requested at once, and
 * DisableHeart follows after kHeartDelay to play the effects, remove the heart and switch the
 * music.
 */
#include "presentation/NivelTerminado.h"

#include "platform/engine/Log.h"
#include "presentation/CharGlobal.h"
#include "presentation/EventosColision.h"
#include "presentation/Musica.h"

NivelTerminado::NivelTerminado() { Bind<&NivelTerminado::DisableHeart>("DisableHeart"); }

void NivelTerminado::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!other || !_enabled) return;
  tz::GameObject* obj = other->gameObject();
  if (!IsCollisionMarker(obj, "EventosColision", 5)) return;
  _heart = obj;
  if (CharGlobal* c = CharGlobal::_instance.Get())
    c->AcceptKiss();
  else
    tz::Debug::LogError("NivelTerminado: no character to kiss");
  Invoke("DisableHeart", kHeartDelay);
  tz::Debug::Log("cantidad");
  // Later contacts are ignored, so the kiss and the delayed call are not started again.
  _enabled = false;
}

void NivelTerminado::DisableHeart() {
  if (tz::FeedbackPlayer* f = _feedFinal.Get())
    f->PlayFeedbacks();
  else
    tz::Debug::LogError("NivelTerminado: no final effects");
  // The heart may vanish during the delay; the music still changes.
  if (tz::GameObject* heart = _heart.Get())
    engine().Destroy(heart);
  else
    tz::Debug::LogError("NivelTerminado: the heart is already gone");
  // Theme 1 is theme_level in kThemeClips.
  if (Musica* m = Musica::_instance.Get()) m->ColocarTema(1);
}
