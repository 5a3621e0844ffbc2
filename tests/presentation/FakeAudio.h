#pragma once
// An audio device that records every Play and Stop, for checking what the
// music player asks of the sound output.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AudioDevice.h"

class FakeAudio : public tz::AudioDevice {
 public:
  struct Call {
    std::string op;    // "play" or "stop"
    std::string clip;  // the clip played or stopped
    int voice;
  };
  std::vector<Call> calls;
  std::map<int, std::string> live;  // sounding voices

  int Play(std::string_view clip, bool loop, float volume) override {
    int v = _next++;
    live[v] = std::string(clip);
    calls.push_back({"play", std::string(clip), v});
    return v;
  }
  void Stop(int voice) override {
    auto it = live.find(voice);
    calls.push_back({"stop", it == live.end() ? std::string() : it->second, voice});
    if (it != live.end()) live.erase(it);
  }
  bool IsPlaying(int voice) const override { return live.count(voice) > 0; }
  float ClipLength(std::string_view) const override { return 1.0f; }

  // Calls as "play theme_boss" / "stop theme_menu" lines, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.op + " " + c.clip);
    return out;
  }
  int PlayCount() const {
    int n = 0;
    for (auto& c : calls) n += c.op == "play";
    return n;
  }
  bool Sounding(std::string_view clip) const {
    for (auto& [v, c] : live)
      if (c == clip) return true;
    return false;
  }

 private:
  int _next = 1;
};
