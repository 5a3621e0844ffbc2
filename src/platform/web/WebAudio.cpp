#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

namespace tz {

namespace {

WebAudio* gAudio = nullptr;

// Returns 1 when the context runs (or is about to), 0 when the page has no WebAudio.
EM_JS(int, tz_audio_start, (int rate), {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  if (!Module.tzAudio) {
    var ctx;
    try {
      ctx = new AC({sampleRate: rate});
    } catch (e) {
      ctx = new AC();
    }
    // Mono samples at the mixer's rate; a context that would not take that rate
    // gets them stretched to its own (nearest sample), so the pitch stays right.
    var ratio = rate / ctx.sampleRate;
    var node = ctx.createScriptProcessor(2048, 0, 1);
    node.onaudioprocess = function(ev) {
      var out = ev.outputBuffer.getChannelData(0);
      var need = ratio === 1 ? out.length : Math.ceil(out.length * ratio);
      var ptr = Module._tazu_audio_pull(need);
      if (!ptr) { out.fill(0); return; }
      var pcm = HEAP16.subarray(ptr >> 1, (ptr >> 1) + need);
      for (var i = 0; i < out.length; ++i) out[i] = pcm[Math.min(need - 1, Math.floor(i * ratio))] / 32768;
    };
    node.connect(ctx.destination);
    Module.tzAudio = {ctx: ctx, node: node};
  }
  if (Module.tzAudio.ctx.state !== 'running') Module.tzAudio.ctx.resume().catch(function() {});
  return 1;
});

// Stops the context a moment after the mixer was muted, so that what it
// already mixed (the sound gliding down to silence) is played out first and
// the sound ends without a click; then the mixer goes back to game time.
EM_JS(void, tz_audio_suspend, (int suspend), {
  var a = Module.tzAudio;
  if (!a) return;
  if (a.suspendTimer) {
    clearTimeout(a.suspendTimer);
    a.suspendTimer = 0;
  }
  if (!suspend) {
    a.ctx.resume().catch(function() {});
    return;
  }
  a.suspendTimer = setTimeout(function() {
    a.suspendTimer = 0;
    a.ctx.suspend().then(function() { Module._tazu_audio_suspended(); }).catch(function() {});
  }, 120);
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* tazu_audio_pull(int frames) {
  return gAudio ? gAudio->Pull(frames) : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE void tazu_audio_suspended() {
  if (gAudio) gAudio->Suspended();
}

WebAudio::~WebAudio() {
  if (gAudio == this) gAudio = nullptr;
  std::free(_buffer);
}

void WebAudio::Start() {
  if (_muted) return;
  if (!_started) {
    _started = true;
    gAudio = this;
    if (!tz_audio_start(kAudioRate)) {
      Debug::Log("audio: no WebAudio in this browser, playing silently");
      return;
    }
    _running = true;
    _mixer.SetDeviceDriven(true);
    return;
  }
  if (_running) tz_audio_start(kAudioRate);  // resumes a context the browser suspended
}

void WebAudio::SetMuted(bool muted) {
  if (muted == _muted) return;
  _muted = muted;
  if (!_running) return;
  // The node keeps pulling (the mixer gliding to silence) until the context stops.
  _mixer.SetMuted(muted);
  if (!muted) _mixer.SetDeviceDriven(true);
  tz_audio_suspend(muted ? 1 : 0);
}

void WebAudio::Suspended() {
  if (_muted && _running) _mixer.SetDeviceDriven(false);
}

const int16_t* WebAudio::Pull(int frames) {
  if (frames <= 0) return nullptr;
  if (frames > _capacity) {
    void* grown = std::realloc(_buffer, sizeof(int16_t) * size_t(frames));
    if (!grown) return nullptr;
    _buffer = static_cast<int16_t*>(grown);
    _capacity = frames;
  }
  _mixer.Mix(_buffer, frames);
  return _buffer;
}

}  // namespace tz
