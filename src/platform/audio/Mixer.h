#pragma once
// Sums playing clips into the output. The game thread calls Play/Stop/...; the
// audio callback thread calls Mix. Both take one short mutex; Mix never
// allocates. Clips are rendered from note data when loaded.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/engine/AudioDevice.h"

namespace tz {

class Mixer : public AudioDevice {
 public:
  static constexpr int kMaxVoices = 32;

  Mixer() = default;
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Loads every *.txt in a folder as a clip named after the file without its
  // extension. Problems are logged; returns the number of clips loaded.
  // The clips follow the volume of `group`.
  int LoadDir(const std::string& dir, SoundGroup group = SoundGroup::Effects);
  // Like LoadDir, but the songs are only read and checked now (problems are
  // logged at once) and synthesized on a worker thread. A clip asked for
  // before the worker reached it is synthesized there and then by the asker,
  // so every caller sees exactly what LoadDir would have made.
  int LoadDirInBackground(const std::string& dir, SoundGroup group = SoundGroup::Effects);
  // Like LoadDirInBackground, but with no thread (the browser): the songs are
  // synthesized by SynthesizeFor, a slice at a time, between frames. Until a
  // song is ready, Play of a looping clip waits and starts it when it is
  // (the voice counts as playing meanwhile); a one-shot asked for too early is
  // skipped. Either request moves the clip to the front of the queue.
  int LoadDirSliced(const std::string& dir, SoundGroup group = SoundGroup::Effects);
  // Synthesizes queued songs for about `seconds` of wall time; false once none is left.
  bool SynthesizeFor(double seconds);
  // Songs still waiting to be synthesized (sliced or in the background).
  size_t PendingCount() const { return _pendingByName.size(); }
  // Parses and renders one song; logs its errors. False when nothing audible came of it.
  bool LoadSong(std::string_view name, std::string_view text, std::string_view fileLabel);
  // Adds or replaces a clip; voices still playing a replaced clip stop.
  void AddClip(std::string_view name, AudioClip clip);
  const AudioClip* FindClip(std::string_view name) const;
  std::vector<std::string> ClipNames() const;

  int Play(std::string_view clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  float ClipLength(std::string_view clip) const override;
  // Moves voices on by real time; ignored while a device pulls samples.
  void Advance(float seconds) override;

  void StopAll();
  int ActiveVoices() const;
  void SetMasterVolume(float volume);
  void SetGroupVolume(SoundGroup group, float volume) override;
  void SetMuted(bool muted) override;
  // The volume setting a clip follows (Effects unless loaded as another group).
  SoundGroup GroupOf(std::string_view clip) const;
  void SetGroup(std::string_view clip, SoundGroup group) { _groups[std::string(clip)] = group; }
  // Set by the output device while it pulls samples through Mix.
  void SetDeviceDriven(bool driven);

  // Writes `frames` mono samples: the sum of all voices, clamped to int16.
  void Mix(int16_t* out, int frames);

 private:
  struct Voice {
    int id = 0;  // 0 = free
    const AudioClip* clip = nullptr;
    size_t pos = 0;
    bool loop = false;
    float volume = 1;
    SoundGroup group = SoundGroup::Effects;
  };

  // A song read but maybe not yet synthesized. Whoever comes first (the
  // worker or a caller wanting the clip) renders it; the other waits.
  struct PendingSong {
    std::string name;
    Song song;
    long long frames = 0;  // length of the clip it becomes
    std::once_flag once;
    std::unique_ptr<AudioClip> clip;
    std::unique_ptr<SongRenderer> slicer;  // a sliced song part-way through
    void Render();
  };
  // A looping voice asked for before its sliced song was ready.
  struct Waiting {
    int id;
    std::string clip;
    float volume;
  };
  int ReadPending(const std::string& dir, SoundGroup group, std::vector<PendingSong*>& batch);
  const AudioClip* Finish(PendingSong* p) const;
  int NextId();

  Voice* FindVoice(int id);
  const Voice* FindVoice(int id) const;
  void Step(Voice& v, size_t frames);
  bool ReadSong(const std::string& path, std::string& text) const;

  // Game thread only; FindClip moves finished songs in.
  mutable std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
  std::vector<std::unique_ptr<PendingSong>> _pending;
  mutable std::map<std::string, PendingSong*, std::less<>> _pendingByName;  // not yet moved into _clips
  std::map<std::string, SoundGroup, std::less<>> _groups;  // game thread only
  std::vector<std::thread> _workers;
  std::vector<PendingSong*> _sliceQueue;  // sliced songs in the order they will be made
  std::vector<Waiting> _waiting;
  bool _sliced = false;
  std::atomic<bool> _stopWorkers{false};
  mutable std::mutex _mutex;  // guards everything below
  std::array<Voice, kMaxVoices> _voices{};
  int _nextId = 1;
  float _master = 1;
  std::array<float, 2> _groupVolume{1, 1};  // by SoundGroup
  bool _muted = false;
  bool _deviceDriven = false;
  double _advanceCarry = 0;  // fractional frames left over by Advance
};

}  // namespace tz
