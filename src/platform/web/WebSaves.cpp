/*
 * Copies the save folder to IndexedDB when its content changes. Watch compares a hash of the
 * folder with the last one stored, and Persist hands over to tz_persist, which runs one sync at a
 * time. Start has to set the first hash, or the first look would see a change and copy.
 */
#include "platform/web/WebSaves.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/Prefs.h"

namespace tz {

namespace {

constexpr int kScanFrames = 15;  // a full look at the folder every quarter second

EM_JS(void, tz_persist, (), {
  var s = Module.tzSaves || (Module.tzSaves = {busy: false, again: false, done: 0, failed: 0});
  // The first save asks the browser to keep the site's storage (not to evict
  // the saves when space runs short); the answer goes to the log.
  if (!s.asked) {
    s.asked = true;
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function(granted) {
        s.persistent = granted;
        console.log('tazu: persistent storage ' + (granted ? 'granted' : 'not granted'));
      }, function(e) { console.log('tazu: persistent storage not granted: ' + e); });
    } else {
      console.log('tazu: persistent storage not offered by this browser');
    }
  }
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  FS.syncfs(false, function(err) {
    // Cleared before the rerun below, which would otherwise only queue itself again. Requests made
    // during one copy collapse into a single rerun.
    s.busy = false;
    if (err) { s.failed++; console.warn('tazu: saving to IndexedDB failed: ' + err); }
    else s.done++;
    if (s.again) { s.again = false; _tz_persist_again(); }
  });
});

// FNV-1a step; passing the hash in lets calls be chained.
uint64_t Fnv(uint64_t h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
  return h;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tz_persist_again() { tz_persist(); }

uint64_t WebSaves::FolderSignature(const std::string& dir) {
  namespace fs = std::filesystem;
  // With the error code, a missing folder gives the hash of no files instead of an exception.
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory order is unspecified, so sorting keeps the hash stable.
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  for (const auto& f : files) {
    const std::string name = f.string();
    // The extra byte is the string's terminating zero, which separates name from content.
    h = Fnv(h, name.data(), name.size() + 1);
    std::ifstream in(f, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    h = Fnv(h, bytes.data(), bytes.size());
    h = Fnv(h, "\0", 1);
  }
  return h;
}

void WebSaves::Persist() { tz_persist(); }

void WebSaves::Watch() {
  const size_t dirty = _prefs.DirtyCount();
  // A dirty count going from 3 to 0 means a commit, which skips the wait for the next scan.
  const bool committed = _lastDirty > 0 && dirty == 0;
  _lastDirty = dirty;
  if (!committed && ++_frame < kScanFrames) return;
  _frame = 0;
  const uint64_t sig = FolderSignature(_dir);
  if (sig == _signature) return;
  _signature = sig;
  Persist();
}

void WebSaves::Start() { _signature = FolderSignature(_dir); }

void WebSaves::Flush() {
  _prefs.Save();
  // Keeps the next Watch from taking this save for a new commit.
  _lastDirty = 0;
  _signature = FolderSignature(_dir);
  Persist();
}

}  // namespace tz
