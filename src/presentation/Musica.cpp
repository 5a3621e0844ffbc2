#include "presentation/Musica.h"

#include <string>

#include "core/GameSignals.h"
#include "platform/engine/Log.h"


void Musica::Awake() {
  if (_instance) {
    // A scene brought its own player: the first one keeps playing and this
    // one goes away with its object (and its sources) before it plays.
    engine().Destroy(gameObject());
    // Returning before the connections below keeps a duplicate from answering requests as well.
    return;
  }
  _instance = this;
  engine().DontDestroyOnLoad(gameObject());
  // The registered player answers the game's music requests while it exists.
  GameSignals& s = engine().Get<GameSignals>();
  s.colocarTema.Connect(this, [this](int theme) { ColocarTema(theme); });
  s.detenerTodo.Connect(this, [this] { DetenerTodo(); });
  s.playSfx.Connect(this, [this](int sfx) { PlaySfx(sfx); });
}

void Musica::OnDestroy() {
  // A duplicate being destroyed must not clear the first player's registration.
  if (_instance.Get() != this) return;
  _instance = nullptr;
}

void Musica::DetenerTodo() {
  for (size_t i = 0; i < _temas.size(); ++i) {
    if (tz::AudioSource* s = _temas[i].Get())
      s->Stop();
    else
      tz::Debug::LogError("Musica: theme " + std::to_string(i) + " has no audio source");
  }
}

void Musica::ColocarTema(int _id) {
  // Stops before the range check, so an invalid number leaves silence instead of the old theme.
  DetenerTodo();
  if (_id < 0 || _id >= static_cast<int>(_temas.size())) {
    tz::Debug::LogError("Musica: no theme " + std::to_string(_id));
    return;
  }
  // Stopped above, so Play starts the clip from its beginning.
  if (tz::AudioSource* s = _temas[static_cast<size_t>(_id)].Get()) s->Play();
}

void Musica::PlaySfx(int _id) {
  // Tested before the cast, since a negative number would become a huge size_t index.
  if (_id < 0 || _id >= static_cast<int>(_sfx.size())) {
    tz::Debug::LogError("Musica: no sound effect " + std::to_string(_id));
    return;
  }
  if (tz::FeedbackPlayer* f = _sfx[static_cast<size_t>(_id)].Get())
    f->PlayFeedbacks();
  else
    tz::Debug::LogError("Musica: sound effect " + std::to_string(_id) + " has no feedback player");
}

void StopMusica::Start() {
  if (Musica* m = Musica::_instance.Get()) m->DetenerTodo();
}

tz::Prefab MakeMusicPlayerPrefab() {
  return tz::MakePrefab("Musica", [](tz::GameObject& root) {
    tz::Engine& e = root.engine();
    Musica* musica = root.AddComponent<Musica>();
    for (const char* clip : kThemeClips) {
      tz::GameObject* child = e.CreateObject(clip, &root);
      auto* src = child->AddComponent<tz::AudioSource>();
      src->clip = clip;
      src->loop = true;
      src->volume = 1;  // each theme's note data holds its loudness
      musica->_temas.push_back(src);
    }
    for (const char* clip : kSfxClips) {
      tz::GameObject* child = e.CreateObject(clip, &root);
      auto* fb = child->AddComponent<tz::FeedbackPlayer>();
      fb->items.push_back(tz::FeedbackSound{clip, 0.8f});
      musica->_sfx.push_back(fb);
    }
  });
}
