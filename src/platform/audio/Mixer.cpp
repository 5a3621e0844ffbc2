#include "platform/audio/Mixer.h"

#include <algorithm>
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

void Mixer::PendingSong::Render() {
  clip = std::make_unique<AudioClip>(RenderSong(song));
  song = Song{};
}

int Mixer::LoadDirInBackground(const std::string& dir, SoundGroup group) {
  int loaded = 0;
  std::string text;
  std::vector<PendingSong*> batch;
  for (const auto& p : SongFiles(dir)) {
    if (!ReadSong(p.string(), text)) continue;
    const std::string name = p.stem().string();
    const std::string label = p.filename().string();
    _groups[name] = group;
    if (_clips.count(name) || _pendingByName.count(name)) {
      // Replacing a clip stops its voices: done at once, as LoadDir does.
      if (LoadSong(name, text, label)) ++loaded;
      continue;
    }
    ParseResult r = ParseSong(text, label);
    for (const std::string& e : r.errors) Debug::LogError("audio: " + e);
    if (SongFrames(r.song) <= 0) {
      Debug::LogError("audio: " + label + " has no length, not loaded");
      continue;
    }
    auto pending = std::make_unique<PendingSong>();
    pending->name = name;
    pending->song = std::move(r.song);
    batch.push_back(pending.get());
    _pendingByName.emplace(name, pending.get());
    _pending.push_back(std::move(pending));
    ++loaded;
  }
  if (!batch.empty()) {
    _workers.emplace_back([this, batch] {
      for (PendingSong* p : batch) {
        if (_stopWorkers) return;
        std::call_once(p->once, [p] { p->Render(); });
      }
    });
  }
  return loaded;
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
  FindClip(name);  // a song still being synthesized is replaced like a loaded one
  auto fresh = std::make_unique<AudioClip>(std::move(clip));
  auto it = _clips.find(name);
  if (it == _clips.end()) {
    _clips.emplace(std::string(name), std::move(fresh));
    return;
  }
  std::unique_ptr<AudioClip> old;
  {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
      if (v.clip == it->second.get()) v = Voice{};
    old = std::move(it->second);
    it->second = std::move(fresh);
  }
}

const AudioClip* Mixer::FindClip(std::string_view name) const {
  auto it = _clips.find(name);
  if (it != _clips.end()) return it->second.get();
  auto pend = _pendingByName.find(name);
  if (pend == _pendingByName.end()) return nullptr;
  PendingSong* p = pend->second;
  std::call_once(p->once, [p] { p->Render(); });
  _pendingByName.erase(pend);
  return _clips.emplace(p->name, std::move(p->clip)).first->second.get();
}

std::vector<std::string> Mixer::ClipNames() const {
  std::vector<std::string> names;
  for (const auto& [n, c] : _clips) names.push_back(n);
  for (const auto& [n, p] : _pendingByName) names.push_back(n);
  std::sort(names.begin(), names.end());
  return names;
}

int Mixer::Play(std::string_view name, bool loop, float volume) {
  const AudioClip* clip = FindClip(name);
  if (!clip || clip->samples.empty()) return 0;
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
  *slot = Voice{id, clip, 0, loop, volume, group};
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
  const AudioClip* clip = FindClip(name);
  return clip ? clip->Seconds() : 0.f;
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
  const size_t size = v.clip->samples.size();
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
      const int16_t* src = v.clip->samples.data();
      const size_t size = v.clip->samples.size();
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
