#pragma once
// Sums playing clips into the output. The game thread calls Play/Stop/...; the
// audio callback thread calls Mix. Both take one short mutex; Mix never
// allocates.
//
// A clip's length is known from its note data, so voices start, run and end
// (IsPlaying, ClipLength) the same whether or not its samples were ever made:
// a game with nobody listening (headless, no sound device) never synthesizes
// a song and plays exactly the same game. Samples are made when something
// will hear them: LoadDir and LoadSong at once; LoadDirLazily only when asked,
// on a worker (SynthesizeInBackground, once a device is open), a clip at a
// time by a caller that owns its own frame budget (SynthesizeNext, for a
// main loop without threads: call it once a frame after the first frame is
// shown), or by FindClip. Until its samples exist a voice is mixed as
// silence; a looping theme then starts from its beginning.
//
// Nothing starts or stops with a click: a stopped voice (or one taken for a
// newer sound) fades out over a few milliseconds after it has stopped for
// the caller; music fades in and out over kThemeFadeFrames, so a theme change
// crossfades; volume changes glide. A clip's note data may ask for variety
// (each play a little higher or lower, louder or softer, drawn from the
// mixer's own random stream, seeded from the game's seed) and for a limit on
// its plays at once. The sum goes through a limiter that keeps it under
// kCeiling instead of clipping.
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

#include "platform/audio/Limiter.h"
#include "platform/audio/Synth.h"
#include "platform/engine/AudioDevice.h"

namespace tz {

class Mixer : public AudioDevice {
 public:
  static constexpr int kMaxVoices = 32;
  // Voices that have stopped for their callers and are fading out.
  static constexpr int kMaxFadingVoices = 16;
  static constexpr int kStopFadeFrames = kAudioRate * 8 / 1000;     // a stopped or taken voice
  static constexpr int kCrowdFadeFrames = kAudioRate * 30 / 1000;   // the oldest play over a clip's limit
  static constexpr int kThemeFadeFrames = kAudioRate * 200 / 1000;  // music in and out
  static constexpr int kGlideFrames = 256;  // a change of volume or mute
  // The limiter's ceiling: -1.1 dBFS.
  static constexpr float kCeiling = 28870.f;
  // What the mix is late by (the limiter's look-ahead).
  static constexpr int kLatencyFrames = Limiter::kDelay;

  Mixer();
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Loads every *.txt in a folder as a clip named after the file without its
  // extension. Problems are logged; returns the number of clips loaded.
  // The clips follow the volume of `group`.
  int LoadDir(const std::string& dir, SoundGroup group = SoundGroup::Effects);
  // Like LoadDir, but the songs are only read and checked now (problems are
  // logged at once; lengths are known) and not synthesized until asked.
  // Whoever comes first for a clip (a worker, SynthesizeNext, FindClip)
  // makes it, so every caller sees exactly what LoadDir would have made.
  int LoadDirLazily(const std::string& dir, SoundGroup group = SoundGroup::Effects);
  // LoadDirLazily, then SynthesizeInBackground.
  int LoadDirInBackground(const std::string& dir, SoundGroup group = SoundGroup::Effects);
  // Starts a worker that synthesizes every clip not made yet, the ones a
  // voice is playing first. Game thread; once is enough, more are harmless.
  void SynthesizeInBackground();
  // Synthesizes one clip not made yet (one a voice is playing first) on the
  // caller's thread. False when there was none left.
  bool SynthesizeNext();
  // The same in slices: synthesizes for about `seconds` of the caller's time, a
  // note or a block of samples at a time, going on with a clip part-made by an
  // earlier call (the browser, between frames). False when none is left.
  bool SynthesizeFor(double seconds);
  // Clips whose samples are not made yet.
  int ClipsToSynthesize() const;
  // Parses and renders one song; logs its errors. False when nothing audible came of it.
  bool LoadSong(std::string_view name, std::string_view text, std::string_view fileLabel);
  // Adds or replaces a clip; voices still playing a replaced clip stop.
  void AddClip(std::string_view name, AudioClip clip);
  // The clip's samples, synthesized now if they were not made yet.
  const AudioClip* FindClip(std::string_view name) const;
  std::vector<std::string> ClipNames() const;

  int Play(std::string_view clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  float ClipLength(std::string_view clip) const override;
  // Moves voices on by real time; ignored while a device pulls samples.
  void Advance(float seconds) override;
  void SeedVariation(uint64_t gameSeed) override;

  void StopAll();
  int ActiveVoices() const;
  // Voices still fading out after they stopped.
  int FadingVoices() const;
  void SetMasterVolume(float volume);
  void SetGroupVolume(SoundGroup group, float volume) override;
  void SetMuted(bool muted) override;
  // The volume setting a clip follows (Effects unless loaded as another group).
  SoundGroup GroupOf(std::string_view clip) const;
  void SetGroup(std::string_view clip, SoundGroup group) { _groups[std::string(clip)] = group; }
  // Set by the output device while it pulls samples through Mix.
  void SetDeviceDriven(bool driven);

  // Writes `frames` mono samples: the sum of all voices through the limiter
  // (kLatencyFrames late).
  void Mix(int16_t* out, int frames);

 private:
  // A clip by name: its length at once, its samples once made. Entries are
  // never freed before the mixer (a replaced one is kept retired), so voices
  // and workers may hold them.
  struct Entry {
    size_t frames = 0;
    int sampleRate = kAudioRate;
    Playback playback;
    Song song;  // the note data (kept once synthesized: a render may still read it)
    std::once_flag once;
    std::unique_ptr<AudioClip> clip;                   // written once, inside `once`
    std::atomic<const AudioClip*> ready{nullptr};      // `clip`, once it is there
    std::atomic<bool> wanted{false};                   // a voice plays it: made first
    void Synthesize();
    void Finish(AudioClip made);  // takes the samples made elsewhere (once)
    void Keep(AudioClip made);    // inside `once`
  };

  // Positions are in 1/2^32 frames, so a play a little higher or lower
  // steps through its clip a little faster or slower, exactly the same
  // whether its samples are mixed or only its time is kept.
  static constexpr uint64_t kUnit = uint64_t{1} << 32;

  struct Voice {
    int id = 0;  // the caller's number; 0 = free (a fading voice has none)
    Entry* entry = nullptr;
    uint64_t pos = 0;
    uint64_t step = kUnit;
    uint64_t serial = 0;  // order of starting
    bool loop = false;
    bool wrapped = false;  // a loop past its first time through
    float volume = 1;
    SoundGroup group = SoundGroup::Effects;
    float fade = 1;      // 0..1 along the fade curve
    float fadeStep = 0;  // per frame: > 0 fading in, < 0 fading out
    float gain = 0;      // applied at the end of the last mix
    bool fresh = true;   // not mixed yet: starts at its gain
  };

  Voice* FindVoice(int id);
  const Voice* FindVoice(int id) const;
  // Moves a voice on by `frames` without mixing it; false once a one-shot is over.
  bool Step(Voice& v, size_t frames);
  // Adds `n` frames of the voice into acc; false once it is over.
  bool MixVoice(Voice& v, float* acc, int n);
  // Hands the voice to the fading ones (fading out over `frames`) and frees its slot.
  void Release(Voice& v, int frames);
  bool ReadSong(const std::string& path, std::string& text) const;
  Entry* FindEntry(std::string_view name) const;
  // Puts a fresh entry under the name; voices of the one it replaces stop.
  void Install(std::string_view name, std::unique_ptr<Entry> entry);
  // The next entry to synthesize (wanted first), or null.
  Entry* NextToSynthesize();
  // A number in [0, 1) from the variety stream.
  double NextVariation();

  // Game thread only.
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> _clips;
  std::vector<std::unique_ptr<Entry>> _retired;
  std::map<std::string, SoundGroup, std::less<>> _groups;
  std::vector<std::thread> _workers;
  std::unique_ptr<SongRenderer> _slicing;  // SynthesizeFor's clip part-way through
  Entry* _slicingEntry = nullptr;
  std::atomic<bool> _stopWorkers{false};
  mutable std::mutex _queueMutex;  // guards _queue
  std::vector<Entry*> _queue;      // entries whose samples may not be made yet
  mutable std::mutex _mutex;  // guards everything below
  std::array<Voice, kMaxVoices> _voices{};
  std::array<Voice, kMaxFadingVoices> _fading{};
  int _nextId = 1;
  uint64_t _serial = 0;
  uint64_t _variation = 0;  // the variety stream's state
  float _master = 1;
  std::array<float, 2> _groupVolume{1, 1};  // by SoundGroup
  bool _muted = false;
  bool _deviceDriven = false;
  double _advanceCarry = 0;  // fractional frames left over by Advance
  Limiter _limiter;
};

}  // namespace tz
