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

std::vector<std::filesystem::path> SongFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    Debug::LogError("audio: cannot read folder " + dir);
    return files;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->path().extension() == ".txt" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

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

void Mixer::Entry::Synthesize() { Finish(RenderSong(song)); }

void Mixer::Entry::Finish(AudioClip made) {
  std::call_once(once, [&] {
    clip = std::make_unique<AudioClip>(std::move(made));
    // The length the voices already keep is the one that counts; the
    // synthesizer makes exactly that many samples.
    clip->samples.resize(frames);
    // The song is kept: another thread (the worker, or a caller that needed
    // the clip at once) may still be rendering it.
    ready.store(clip.get(), std::memory_order_release);
  });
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
    if (frames <= 0) {
      Debug::LogError("audio: " + label + " has no length, not loaded");
      continue;
    }
    auto entry = std::make_unique<Entry>();
    entry->frames = static_cast<size_t>(frames);
    entry->song = std::move(r.song);
    Entry* e = entry.get();
    const std::string name = p.stem().string();
    Install(name, std::move(entry));
    {
      std::lock_guard lock(_queueMutex);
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
    if (!_slicing || _slicingEntry->ready.load(std::memory_order_acquire)) {
      _slicing.reset();
      _slicingEntry = NextToSynthesize();
      if (!_slicingEntry) return false;
      _slicing = std::make_unique<SongRenderer>(_slicingEntry->song);
    }
    while (!_slicing->Step())
      if (clock::now() >= end) return true;
    _slicingEntry->Finish(_slicing->Take());
    _slicing.reset();
    if (clock::now() >= end) return ClipsToSynthesize() > 0;
  }
}

int Mixer::ClipsToSynthesize() const {
  std::lock_guard lock(_queueMutex);
  return static_cast<int>(std::count_if(_queue.begin(), _queue.end(), [](Entry* e) {
    return e->ready.load(std::memory_order_acquire) == nullptr;
  }));
}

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
  Entry* e = entry.get();
  std::call_once(e->once, [e, &clip] {
    e->clip = std::make_unique<AudioClip>(std::move(clip));
    e->ready.store(e->clip.get(), std::memory_order_release);
  });
  Install(name, std::move(entry));
}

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

int Mixer::Play(std::string_view name, bool loop, float volume) {
  Entry* entry = FindEntry(name);
  if (!entry || entry->frames == 0) return 0;
  if (!entry->ready.load(std::memory_order_acquire)) entry->wanted.store(true, std::memory_order_relaxed);
  if (!std::isfinite(volume)) volume = 0;
  volume = std::clamp(volume, 0.f, 4.f);
  const SoundGroup group = GroupOf(name);
  std::lock_guard lock(_mutex);
  // A free slot, else the oldest one-shot, else the oldest voice.
  Voice* slot = nullptr;
  for (Voice& v : _voices)
    if (v.id == 0) {
      slot = &v;
      break;
    }
  if (!slot) {
    for (Voice& v : _voices)
      if (!v.loop && (!slot || v.id < slot->id)) slot = &v;
  }
  if (!slot) {
    slot = &_voices[0];
    for (Voice& v : _voices)
      if (v.id < slot->id) slot = &v;
  }
  int id = _nextId;
  _nextId = _nextId == INT_MAX ? 1 : _nextId + 1;
  *slot = Voice{id, entry, 0, loop, volume, group};
  return id;
}

Mixer::Voice* Mixer::FindVoice(int id) {
  if (id <= 0) return nullptr;
  for (Voice& v : _voices)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::FindVoice(int id) const { return const_cast<Mixer*>(this)->FindVoice(id); }

void Mixer::Stop(int voice) {
  std::lock_guard lock(_mutex);
  if (Voice* v = FindVoice(voice)) *v = Voice{};
}

bool Mixer::IsPlaying(int voice) const {
  std::lock_guard lock(_mutex);
  return FindVoice(voice) != nullptr;
}

float Mixer::ClipLength(std::string_view name) const {
  const Entry* e = FindEntry(name);
  // As AudioClip::Seconds() computes it from the samples.
  return e && e->sampleRate > 0 ? static_cast<float>(e->frames) / e->sampleRate : 0.f;
}

void Mixer::StopAll() {
  std::lock_guard lock(_mutex);
  _voices.fill(Voice{});
}

int Mixer::ActiveVoices() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.id != 0; }));
}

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

SoundGroup Mixer::GroupOf(std::string_view clip) const {
  auto it = _groups.find(clip);
  return it == _groups.end() ? SoundGroup::Effects : it->second;
}

void Mixer::SetDeviceDriven(bool driven) {
  std::lock_guard lock(_mutex);
  _deviceDriven = driven;
  _advanceCarry = 0;
}

void Mixer::Step(Voice& v, size_t frames) {
  const size_t size = v.entry->frames;
  if (v.loop) {
    v.pos = (v.pos + frames % size) % size;
  } else if (frames >= size - v.pos) {
    v = Voice{};
  } else {
    v.pos += frames;
  }
}

void Mixer::Advance(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  std::lock_guard lock(_mutex);
  if (_deviceDriven) return;
  // Long pauses need no more than an hour's worth of frames.
  double frames = std::min<double>(seconds, 3600.0) * kAudioRate + _advanceCarry;
  double whole = std::floor(frames);
  _advanceCarry = frames - whole;
  for (Voice& v : _voices)
    if (v.id != 0) Step(v, static_cast<size_t>(whole));
}

void Mixer::Mix(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  constexpr int kChunk = 256;
  float acc[kChunk];
  std::lock_guard lock(_mutex);
  for (int done = 0; done < frames;) {
    const int n = std::min(kChunk, frames - done);
    std::fill(acc, acc + n, 0.f);
    for (Voice& v : _voices) {
      if (v.id == 0) continue;
      const AudioClip* clip = v.entry->ready.load(std::memory_order_acquire);
      if (!clip) {
        // Not synthesized yet: silent. A one-shot keeps its time; a looping
        // theme waits at its start and is heard from there once made.
        if (!v.loop) Step(v, static_cast<size_t>(n));
        continue;
      }
      const int16_t* src = clip->samples.data();
      const size_t size = v.entry->frames;
      const float gain = _muted ? 0.f : v.volume * _master * _groupVolume[static_cast<size_t>(v.group)];
      int i = 0;
      while (i < n && v.id != 0) {
        const size_t run = std::min<size_t>(static_cast<size_t>(n - i), size - v.pos);
        for (size_t k = 0; k < run; ++k) acc[i + k] += src[v.pos + k] * gain;
        i += static_cast<int>(run);
        Step(v, run);
      }
    }
    for (int i = 0; i < n; ++i) {
      const float s = std::clamp(acc[i], -32768.f, 32767.f);
      out[done + i] = static_cast<int16_t>(std::lrint(s));
    }
    done += n;
  }
}

}  // namespace tz
