/*
 * Plays a list of mixed feedback items in one pass and remembers enough to stop them later.
 * PlayFeedbacks records the started voices, whether it triggered the shared flash or shake, and
 * when the longest timed item ends. StopFeedbacks uses those records, while IsPlaying only
 * compares the clock with the recorded end.
 */
#include "platform/fx/FeedbackPlayer.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ScreenFlash.h"

namespace tz {

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(gameObject()->position()); }

void FeedbackPlayer::PlayFeedbacks(Vec3 position) {
  Engine& e = engine();
  ++playCount;
  const double now = e.time().unscaledTime;
  double until = now;
  _voices.clear();
  for (const FeedbackItem& item : items) {
    if (auto* s = std::get_if<FeedbackSound>(&item)) {
      if (s->clip.empty()) continue;
      int v = e.audio().Play(s->clip, false, s->volume);
      // Only a positive voice id counts as started; otherwise the sound neither extends the play
      // time nor gets stopped later.
      if (v > 0) {
        _voices.push_back(v);
        until = std::max(until, now + e.audio().ClipLength(s->clip));
      }
    } else if (auto* f = std::get_if<FeedbackFlash>(&item)) {
      ScreenFlash::Trigger(f->tint, f->duration);
      _ownsFlash = true;
      until = std::max(until, now + f->duration);
    } else if (auto* p = std::get_if<FeedbackParticles>(&item)) {
      _pool.Emit(e, p->sprite, position, p->count, p->speed, p->lifetime);
      until = std::max(until, now + p->lifetime);
    } else if (auto* c = std::get_if<FeedbackCameraShake>(&item)) {
      CameraShake::Trigger(c->amplitude, c->duration);
      _ownsShake = true;
      until = std::max(until, now + c->duration);
    } else if (auto* sp = std::get_if<FeedbackSpawn>(&item)) {
      if (!sp->prefab) {
        Debug::LogError("feedback: spawn item without a prefab on " + gameObject()->name());
        continue;
      }
      e.Instantiate(sp->prefab, gameObject()->position() + sp->offset);
    } else if (auto* l = std::get_if<FeedbackLog>(&item)) {
      Debug::Log(l->text);
    }
  }
  // Spawn and log items add no time, so a bundle of only those leaves -1 and IsPlaying stays
  // false.
  _playingUntil = until > now ? until : -1;
}

void FeedbackPlayer::StopFeedbacks() {
  if (Engine::HasCurrent())
    for (int v : _voices) engine().audio().Stop(v);
  _voices.clear();
  _pool.StopAll();
  // Flash and shake are shared by all players, so they are stopped only if this player has
  // triggered them since its last stop.
  if (_ownsFlash) ScreenFlash::Stop();
  if (_ownsShake) CameraShake::Stop();
  _ownsFlash = _ownsShake = false;
  _playingUntil = -1;
}

bool FeedbackPlayer::IsPlaying() const {
  return _playingUntil >= 0 && engine().time().unscaledTime < _playingUntil;
}

void FeedbackPlayer::OnDestroy() {
  for (int v : _voices) engine().audio().Stop(v);
  _voices.clear();
  // The particles are separate objects, so they must be destroyed explicitly along with their
  // owner.
  _pool.Release(engine());
}

}  // namespace tz
