/*
 * Turns note-data songs into named clips and sums the voices playing them into 16-bit output. A
 * clip is either rendered at load, or queued with its length known and rendered later by the
 * worker, a per-frame caller or FindClip, all meeting at the entry's once flag and ready pointer.
 * Play fills a slot in _voices, Release hands a stopped voice on to _fading, and both arrays move
 * through MixVoice when samples are pulled or through Step when Advance keeps time. _queueMutex
 * guards the queue and _mutex the voices; they are never held together, and no song is rendered
 * under either.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace tz {

namespace {

// Far above a real song of note data.
constexpr size_t kMaxSongBytes = 4u << 20;

// Sorted, because a folder is listed in no fixed order and clips should load in the same order
// everywhere. The extension match is case-sensitive.
std::vector<std::filesystem::path> SongFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    Debug::LogError("audio: cannot read folder " + dir);
    return files;
  }
  // An error while stepping ends the listing with the files found so far instead of throwing.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->path().extension() == ".txt" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLimiterRelease = 0.08;  // s

// Level along a fade: an equal-power curve, so a crossfade keeps its loudness.
float FadeLevel(float f) { return static_cast<float>(std::sin(f * (kPi / 2))); }

// The state only counts up by a fixed odd number and a copy of it is scrambled, so a call moves
// the stream exactly one place and neighbouring seeds still give unrelated numbers.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

Mixer::Mixer() : _limiter(kCeiling, kLimiterRelease, kAudioRate) { SeedVariation(1); }

// The flag is read between clips, so the join may wait for one whole clip to be rendered. It must
// come before the members go, since the worker uses the queue and the entries.
Mixer::~Mixer() {
  _stopWorkers = true;
  for (std::thread& t : _workers) t.join();
}

bool Mixer::ReadSong(const std::string& path, std::string& text) const {
  FileText f = ReadWholeFile(path, kMaxSongBytes);
  if (!f.ok) {
    Debug::LogError("audio: cannot open " + f.why);
    return false;
  }
  text = std::move(f.text);
  return true;
}

// Renders on the calling thread. A file that fails is logged and skipped without stopping the
// rest; the group is set only for clips that loaded. "door.txt" becomes the clip "door", while
// messages keep the full file name.
int Mixer::LoadDir(const std::string& dir, SoundGroup group) {
  int loaded = 0;
  std::string text;
  for (const auto& p : SongFiles(dir))
    if (ReadSong(p.string(), text) && LoadSong(p.stem().string(), text, p.filename().string())) {
      _groups[p.stem().string()] = group;
      ++loaded;
    }
  return loaded;
}

// Once this returns the samples exist, whichever thread made them; FindClip relies on that. The
// first test merely spares finished clips the once flag.
void Mixer::Entry::Synthesize() {
  if (ready.load(std::memory_order_acquire)) return;
  // One maker; whoever comes while it works waits for its clip.
  std::call_once(once, [&] { Keep(RenderSong(song)); });
}

// If another thread made the clip while this one was rendered in slices, the flag is spent and
// `made` is dropped.
void Mixer::Entry::Finish(AudioClip made) {
  std::call_once(once, [&] { Keep(std::move(made)); });
}

// The pointer is stored last, with release order, so a thread that loads it with acquire also sees
// the finished samples. The clip must not change after that, as the mix reads it without a lock on
// the entry.
void Mixer::Entry::Keep(AudioClip made) {
  clip = std::make_unique<AudioClip>(std::move(made));
  // The length the voices already keep is the one that counts; the
  // synthesizer makes exactly that many samples.
  clip->samples.resize(frames);
  // The song is kept: another thread (the worker, or a caller that needed
  // the clip at once) or a renderer working in slices may still be reading it.
  ready.store(clip.get(), std::memory_order_release);
}

int Mixer::LoadDirLazily(const std::string& dir, SoundGroup group) {
  int loaded = 0;
  std::string text;
  for (const auto& p : SongFiles(dir)) {
    if (!ReadSong(p.string(), text)) continue;
    const std::string label = p.filename().string();
    ParseResult r = ParseSong(text, label);
    for (const std::string& e : r.errors) Debug::LogError("audio: " + e);
    const long long frames = SongFrames(r.song);
    // A song without length could never move a voice, and Step takes remainders by the clip's
    // size, so such an entry must not get in.
    if (frames <= 0) {
      Debug::LogError("audio: " + label + " has no length, not loaded");
      continue;
    }
    auto entry = std::make_unique<Entry>();
    entry->frames = static_cast<size_t>(frames);
    entry->playback = r.song.playback;
    entry->song = std::move(r.song);
    // Install takes the ownership. The plain pointer stays good because a replaced entry is
    // retired, not freed.
    Entry* e = entry.get();
    const std::string name = p.stem().string();
    Install(name, std::move(entry));
    {
      std::lock_guard lock(_queueMutex);
      // Queued last: a worker may pick the entry up as soon as the lock is released, so its song
      // and length must be in place by then.
      _queue.push_back(e);
    }
    _groups[name] = group;
    ++loaded;
  }
  return loaded;
}

int Mixer::LoadDirInBackground(const std::string& dir, SoundGroup group) {
  int loaded = LoadDirLazily(dir, group);
  SynthesizeInBackground();
  return loaded;
}

// Drops entries that are made, then picks the first wanted one in loading order, else the front.
// The pick stays in the queue until its samples exist, so two threads may get the same entry; its
// once flag lets one of them do the work.
Mixer::Entry* Mixer::NextToSynthesize() {
  std::lock_guard lock(_queueMutex);
  std::erase_if(_queue, [](Entry* e) { return e->ready.load(std::memory_order_acquire) != nullptr; });
  for (Entry* e : _queue)
    if (e->wanted.load(std::memory_order_relaxed)) return e;
  return _queue.empty() ? nullptr : _queue.front();
}

void Mixer::SynthesizeInBackground() {
  if (!_workers.empty() || ClipsToSynthesize() == 0) return;
  _workers.emplace_back([this] {
    // An empty queue ends the thread; it does not wait for more.
    while (!_stopWorkers)
      if (Entry* e = NextToSynthesize())
        e->Synthesize();
      else
        return;
  });
}

bool Mixer::SynthesizeNext() {
  Entry* e = NextToSynthesize();
  if (!e) return false;
  e->Synthesize();
  return true;
}

bool Mixer::SynthesizeFor(double seconds) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    // Either nothing is under way, or another caller has made the clip meanwhile and the part-made
    // render is useless. _slicingEntry is read only when _slicing is set, so its initial null is
    // not followed.
    if (!_slicing || _slicingEntry->ready.load(std::memory_order_acquire)) {
      _slicing.reset();
      _slicingEntry = NextToSynthesize();
      if (!_slicingEntry) return false;
      _slicing = std::make_unique<SongRenderer>(_slicingEntry->song);
    }
    // The clock is read after a step, so even a budget of 0 moves the work on, and a call may
    // overrun by the length of one step.
    while (!_slicing->Step())
      if (clock::now() >= end) return true;
    _slicingEntry->Finish(_slicing->Take());
    _slicing.reset();
    if (clock::now() >= end) return ClipsToSynthesize() > 0;
  }
}

// Counts rather than taking the queue's size, since made entries linger there until
// NextToSynthesize next clears them out.
int Mixer::ClipsToSynthesize() const {
  std::lock_guard lock(_queueMutex);
  return static_cast<int>(std::count_if(_queue.begin(), _queue.end(), [](Entry* e) {
    return e->ready.load(std::memory_order_acquire) == nullptr;
  }));
}

// Parse errors are logged but do not stop the load: whatever could be read is rendered, and only
// an empty result is refused.
bool Mixer::LoadSong(std::string_view name, std::string_view text, std::string_view fileLabel) {
  ParseResult r = ParseSong(text, fileLabel);
  for (const std::string& e : r.errors) Debug::LogError("audio: " + e);
  AudioClip clip = RenderSong(r.song);
  if (clip.samples.empty()) {
    Debug::LogError("audio: " + std::string(fileLabel) + " has no length, not loaded");
    return false;
  }
  AddClip(name, std::move(clip));
  return true;
}

void Mixer::AddClip(std::string_view name, AudioClip clip) {
  auto entry = std::make_unique<Entry>();
  entry->frames = clip.samples.size();
  entry->sampleRate = clip.sampleRate;
  entry->playback = clip.playback;
  Entry* e = entry.get();
  // Spends the once flag here, so a later Synthesize or Finish cannot render the empty song over
  // these samples. The length was read above, before the move empties `clip`.
  std::call_once(e->once, [e, &clip] {
    e->clip = std::make_unique<AudioClip>(std::move(clip));
    e->ready.store(e->clip.get(), std::memory_order_release);
  });
  Install(name, std::move(entry));
}

// A replaced entry leaves the queue first, so nobody starts rendering a clip that can no longer be
// played. Its voices are then cut without a fade, and their numbers stop counting as playing.
void Mixer::Install(std::string_view name, std::unique_ptr<Entry> entry) {
  auto it = _clips.find(name);
  if (it == _clips.end()) {
    _clips.emplace(std::string(name), std::move(entry));
    return;
  }
  Entry* old = it->second.get();
  {
    std::lock_guard lock(_queueMutex);
    std::erase(_queue, old);
  }
  {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
      if (v.entry == old) v = Voice{};
    for (Voice& v : _fading)
      if (v.entry == old) v = Voice{};
  }
  // A worker may still be synthesizing the old one: it stays until the mixer goes.
  _retired.push_back(std::move(it->second));
  it->second = std::move(entry);
}

Mixer::Entry* Mixer::FindEntry(std::string_view name) const {
  auto it = _clips.find(name);
  return it == _clips.end() ? nullptr : it->second.get();
}

const AudioClip* Mixer::FindClip(std::string_view name) const {
  Entry* e = FindEntry(name);
  if (!e) return nullptr;
  e->Synthesize();
  return e->clip.get();
}

std::vector<std::string> Mixer::ClipNames() const {
  std::vector<std::string> names;
  for (const auto& [n, c] : _clips) names.push_back(n);
  return names;
}


void Mixer::SeedVariation(uint64_t gameSeed) {
  std::lock_guard lock(_mutex);
  // A stream of its own: drawing from it never moves the game's numbers.
  _variation = gameSeed ^ 0x736f756e64766172ull;  // "soundvar"
  SplitMix(_variation);
}

// The top 53 bits are as many as a double holds exactly, so the result stays below 1; a draw of
// 2^63 gives 0.5. Call with _mutex held.
double Mixer::NextVariation() { return static_cast<double>(SplitMix(_variation) >> 11) * 0x1.0p-53; }

// Returns 0 for an unknown clip, else a number above 0. The samples need not exist: the voice
// keeps time by the entry's length.
int Mixer::Play(std::string_view name, bool loop, float volume) {
  Entry* entry = FindEntry(name);
  if (!entry || entry->frames == 0) return 0;
  // Only a hint to NextToSynthesize, so relaxed order is enough.
  if (!entry->ready.load(std::memory_order_acquire)) entry->wanted.store(true, std::memory_order_relaxed);
  // NaN would pass through the clamp below and spoil the whole sum.
  if (!std::isfinite(volume)) volume = 0;
  const SoundGroup group = GroupOf(name);
  const Playback& pb = entry->playback;
  std::lock_guard lock(_mutex);
  uint64_t step = kUnit;
  if (pb.pitchSpread > 0 || pb.gainSpread > 0) {
    // Both numbers are drawn for every such play, so the stream moves the same
    // however the spreads are set.
    const double semitones = (2 * NextVariation() - 1) * pb.pitchSpread;
    const double db = (2 * NextVariation() - 1) * pb.gainSpread;
    // Twelve semitones double the speed. With a spread of 1, a draw of 0.75 gives +0.5 semitones,
    // about 1.029 clip frames per output frame.
    step = static_cast<uint64_t>(std::llround(std::exp2(semitones / 12.0) * static_cast<double>(kUnit)));
    volume *= static_cast<float>(std::pow(10.0, db / 20.0));
  }
  volume = std::clamp(volume, 0.f, 4.f);
  // With a limit of 2 and two plays running, the older is released, one is left, and the new play
  // makes two again. Age goes by serial, because ids start over at 1 after INT_MAX.
  if (pb.maxVoices > 0) {
    // Over the clip's limit: its oldest plays make way.
    for (;;) {
      int same = 0;
      Voice* oldest = nullptr;
      for (Voice& v : _voices)
        if (v.id != 0 && v.entry == entry) {
          ++same;
          if (!oldest || v.serial < oldest->serial) oldest = &v;
        }
      if (same < pb.maxVoices) break;
      Release(*oldest, kCrowdFadeFrames);
    }
  }
  // A free slot, else the oldest one-shot, else the oldest voice.
  Voice* slot = nullptr;
  for (Voice& v : _voices)
    if (v.id == 0) {
      slot = &v;
      break;
    }
  // One-shots go before loops, so a burst of effects does not take the music's slot.
  if (!slot) {
    for (Voice& v : _voices)
      if (!v.loop && (!slot || v.id < slot->id)) slot = &v;
  }
  if (!slot) {
    slot = &_voices[0];
    for (Voice& v : _voices)
      if (v.id < slot->id) slot = &v;
  }
  if (slot->id != 0) Release(*slot, kStopFadeFrames);
  int id = _nextId;
  _nextId = _nextId == INT_MAX ? 1 : _nextId + 1;
  Voice v;
  v.id = id;
  v.entry = entry;
  v.step = step;
  v.serial = ++_serial;
  v.loop = loop;
  v.volume = volume;
  v.group = group;
  // Music rises from silence while the theme it replaces falls in _fading.
  if (group == SoundGroup::Music) {
    v.fade = 0;
    v.fadeStep = 1.f / kThemeFadeFrames;
  }
  *slot = v;
  return id;
}

// Call with _mutex held. The slot is free at once; the copy fades on from the level it had
// reached, so music stopped halfway through its fade-in is gone in half of kThemeFadeFrames. Music
// ignores `frames`.
void Mixer::Release(Voice& v, int frames) {
  Voice out = v;
  v = Voice{};
  // Never heard yet (no samples, or not mixed once): nothing to fade.
  if (out.fresh || !out.entry->ready.load(std::memory_order_acquire)) return;
  out.id = 0;
  const float rate = -1.f / static_cast<float>(std::max(1, out.group == SoundGroup::Music ? kThemeFadeFrames : frames));
  // Already on its way out faster: it keeps that pace.
  out.fadeStep = out.fadeStep < 0 ? std::min(out.fadeStep, rate) : rate;
  Voice* slot = nullptr;
  for (Voice& f : _fading)
    if (!f.entry) {
      slot = &f;
      break;
    }
  if (!slot) {
    // All busy: the quietest makes way.
    slot = &_fading[0];
    for (Voice& f : _fading)
      if (FadeLevel(f.fade) * f.gain < FadeLevel(slot->fade) * slot->gain) slot = &f;
  }
  *slot = out;
}

Mixer::Voice* Mixer::FindVoice(int id) {
  // Free slots carry id 0, so a 0 from a failed Play would otherwise match one of them.
  if (id <= 0) return nullptr;
  for (Voice& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::FindVoice(int id) const { return const_cast<Mixer*>(this)->FindVoice(id); }

void Mixer::Stop(int voice) {
  std::lock_guard lock(_mutex);
  if (Voice* v = FindVoice(voice)) Release(*v, kStopFadeFrames);
}

bool Mixer::IsPlaying(int voice) const {
  std::lock_guard lock(_mutex);
  return FindVoice(voice) != nullptr;
}

// The length at the clip's own pitch: a play raised by its pitch spread ends sooner. An unknown
// clip gives 0.
float Mixer::ClipLength(std::string_view name) const {
  const Entry* e = FindEntry(name);
  // As AudioClip::Seconds() computes it from the samples.
  return e && e->sampleRate > 0 ? static_cast<float>(e->frames) / e->sampleRate : 0.f;
}

void Mixer::StopAll() {
  std::lock_guard lock(_mutex);
  for (Voice& v : _voices)
    if (v.id != 0) Release(v, kStopFadeFrames);
}

int Mixer::ActiveVoices() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.id != 0; }));
}

int Mixer::FadingVoices() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(std::count_if(_fading.begin(), _fading.end(), [](const Voice& v) { return v.entry != nullptr; }));
}

// Takes effect at the next mixed chunk, where MixVoice glides to it. A value that is not finite
// means full volume here, unlike in Play, where it means silence.
void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(_mutex);
  _master = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

void Mixer::SetGroupVolume(SoundGroup group, float volume) {
  std::lock_guard lock(_mutex);
  _groupVolume[static_cast<size_t>(group)] = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

void Mixer::SetMuted(bool muted) {
  std::lock_guard lock(_mutex);
  _muted = muted;
}

// Play copies the group into the voice, so a later change of group reaches new plays only.
SoundGroup Mixer::GroupOf(std::string_view clip) const {
  auto it = _groups.find(clip);
  return it == _groups.end() ? SoundGroup::Effects : it->second;
}

void Mixer::SetDeviceDriven(bool driven) {
  std::lock_guard lock(_mutex);
  _deviceDriven = driven;
  _advanceCarry = 0;
}

// Needs pos below the clip's size and keeps it so. False means the slot can be freed: a one-shot
// reached its end, or a fade-out reached silence, which ends loops too.
bool Mixer::Step(Voice& v, size_t frames) {
  const uint64_t size = static_cast<uint64_t>(v.entry->frames) * kUnit;
  // Fades keep their time too (frames may be up to an hour's worth).
  if (v.fadeStep != 0) {
    const double f = v.fade + static_cast<double>(v.fadeStep) * static_cast<double>(frames);
    v.fade = static_cast<float>(std::clamp(f, 0.0, 1.0));
    // A zero step lets MixVoice take its fast path again.
    if (v.fade >= 1 && v.fadeStep > 0) v.fadeStep = 0;
    if (v.fade <= 0 && v.fadeStep < 0) return false;
  }
  const uint64_t move = static_cast<uint64_t>(frames) * v.step;
  if (v.loop) {
    // Taking the remainder first keeps the sum under twice the size. In frames, a clip of 10 at 8
    // moved by 25 gives 8 + 5 = 13, so it lands on 3 and counts as wrapped.
    const uint64_t to = v.pos + move % size;
    if (to >= size || move >= size) v.wrapped = true;
    v.pos = to % size;
    return true;
  }
  // Landing exactly on the end is over: of 10 frames at 8, a move of 2 ends the voice and a move
  // of 1 leaves it at 9.
  if (move >= size - v.pos) return false;
  v.pos += move;
  return true;
}

void Mixer::Advance(float seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  std::lock_guard lock(_mutex);
  if (_deviceDriven) return;
  // Long pauses need no more than an hour's worth of frames.
  double frames = std::min<double>(seconds, 3600.0) * kAudioRate + _advanceCarry;
  double whole = std::floor(frames);
  // The fraction waits for the next call, so many short ticks lose no time: 100.75 frames move the
  // voices by 100 and carry 0.75.
  _advanceCarry = frames - whole;
  for (Voice& v : _voices)
    if (v.id != 0 && !Step(v, static_cast<size_t>(whole))) v = Voice{};
  for (Voice& v : _fading)
    if (v.entry && !Step(v, static_cast<size_t>(whole))) v = Voice{};
}

bool Mixer::MixVoice(Voice& v, float* acc, int n) {
  const AudioClip* clip = v.entry->ready.load(std::memory_order_acquire);
  if (!clip) {
    // Not synthesized yet: silent. A one-shot keeps its time; a looping
    // theme waits at its start (and before its fade) and is heard from there once made.
    return v.loop || Step(v, static_cast<size_t>(n));
  }
  // Mute sets the gain to 0 but the voice runs on, so unmuting finds it where it would have been.
  const float target = _muted ? 0.f : v.volume * _master * _groupVolume[static_cast<size_t>(v.group)];
  // A voice's first chunk starts at its full gain; gliding up from 0 would blunt the attack.
  const float from = v.fresh ? target : v.gain;
  v.fresh = false;
  v.gain = target;
  const int16_t* src = clip->samples.data();
  const size_t frames = v.entry->frames;
  const uint64_t size = static_cast<uint64_t>(frames) * kUnit;
  // An intro stands in for the head of the loop on the first time through; one-shots ignore it.
  const size_t introFrames = v.loop ? std::min(clip->intro.size(), frames) : 0;
  if (v.step == kUnit && v.fadeStep == 0 && from == target && v.fade == 1) {
    // The usual case: whole frames at one gain, in runs up to the next seam.
    int i = 0;
    while (i < n) {
      size_t at = static_cast<size_t>(v.pos >> 32);
      const int16_t* from16 = src;
      size_t runEnd = frames;
      if (!v.wrapped && at < introFrames) from16 = clip->intro.data(), runEnd = introFrames;
      // A run stops at the end of the intro or of the clip, so one source serves the whole run.
      // Pos is a whole frame here, as it moves in steps of kUnit.
      const size_t run = std::min<size_t>(static_cast<size_t>(n - i), runEnd - at);
      for (size_t k = 0; k < run; ++k) acc[i + k] += from16[at + k] * target;
      i += static_cast<int>(run);
      if (!Step(v, run)) return false;
    }
    return true;
  }
  // Anything else, a frame at a time: between two samples for a play off its
  // pitch, the gain gliding, along the fade.
  auto sampleAt = [&](size_t at) -> float {
    // Reached when blending past the last sample: a one-shot blends into silence, a loop into its
    // own start.
    if (at >= frames) {
      if (!v.loop) return 0.f;
      at -= frames;  // the next time round: no intro
      return src[at];
    }
    if (!v.wrapped && at < introFrames) return clip->intro[at];
    return src[at];
  };
  // Counted from i + 1, so the chunk's last frame has exactly the target gain, which the next
  // chunk starts from.
  const float glide = (target - from) / static_cast<float>(std::max(n, 1));
  for (int i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(v.pos >> 32);
    const uint32_t frac = static_cast<uint32_t>(v.pos);
    float s = sampleAt(at);
    // Blends by the fraction: between 100 and 200 at a quarter of a frame, 125.
    if (frac) s += (sampleAt(at + 1) - s) * (static_cast<float>(frac) * 0x1.0p-32f);
    float level = from + glide * static_cast<float>(i + 1);
    if (v.fadeStep != 0) {
      v.fade = std::clamp(v.fade + v.fadeStep, 0.f, 1.f);
      if (v.fade >= 1 && v.fadeStep > 0) v.fadeStep = 0;
    }
    if (v.fade < 1) level *= FadeLevel(v.fade);
    acc[i] += s * level;
    if (v.fade <= 0 && v.fadeStep < 0) return false;
    v.pos += v.step;
    if (v.pos >= size) {
      if (!v.loop) return false;
      v.pos -= size;
      v.wrapped = true;
    }
  }
  return true;
}

void Mixer::Mix(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  // One chunk is also the length of a volume glide, since MixVoice spreads a change over the
  // frames it is given.
  constexpr int kChunk = kGlideFrames;
  float acc[kChunk];
  std::lock_guard lock(_mutex);
  for (int done = 0; done < frames;) {
    const int n = std::min(kChunk, frames - done);
    std::fill(acc, acc + n, 0.f);
    for (Voice& v : _voices)
      if (v.id != 0 && !MixVoice(v, acc, n)) v = Voice{};
    for (Voice& v : _fading)
      if (v.entry && !MixVoice(v, acc, n)) v = Voice{};
    // Runs on silent chunks too, so the samples its look-ahead still holds come out.
    _limiter.Process(acc, out + done, n);
    done += n;
  }
}

}  // namespace tz
