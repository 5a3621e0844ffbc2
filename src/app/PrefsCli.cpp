#include "app/PrefsCli.h"

#include <charconv>
#include <iostream>

#include "core/ProfileRules.h"
#include "platform/engine/DataDirLock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace tazu {

namespace {

constexpr const char* kUsage = "usage: tazu prefs list | get KEY | set KEY TEXT | set-int KEY N\n";

// Saves and says whether the value reached the disk; a failure is reported on
// stderr and gives a non-zero exit status.
int SaveOrReport(tz::SqlitePrefStore& store, const tz::LogCapture& log, const std::string& dataDir,
                 const std::string& key) {
  store.Save();
  if (store.Persistent() && store.DirtyCount() == 0) return 0;
  bool said = false;
  for (const std::string& line : log.Lines())
    if (line.rfind("error: ", 0) == 0) {
      std::cerr << "tazu: " << line.substr(7) << "\n";
      said = true;
    }
  if (!said && !store.WhyNotSaving().empty()) std::cerr << "tazu: " << store.WhyNotSaving() << "\n";
  std::cerr << "tazu: nothing was stored: " << key << " could not be saved in " << dataDir << "\n";
  return 1;
}

// The same rules as the game's and `tazu save import`: a refused value exits 1
// with what the key may hold.
bool Allowed(const std::string& key, const tz::PrefStore::Value& value) {
  if (std::string why = profile_rules::KeyProblem(key); !why.empty()) {
    std::cerr << "tazu: refused: bad key name \"" << key.substr(0, profile_rules::kMaxKeyBytes)
              << (key.size() > profile_rules::kMaxKeyBytes ? "..." : "") << "\": " << why << "; nothing was stored\n";
    return false;
  }
  if (std::string why = profile_rules::ValueProblem(key, value); !why.empty()) {
    std::cerr << "tazu: refused: " << key << " " << why << " (" << key << " holds " << profile_rules::Allowed(key)
              << "); nothing was stored\n";
    return false;
  }
  return true;
}

// A write waits for no one: while a game holds the data directory it would
// overwrite the value at its next commit.
bool LockForWriting(tz::DataDirLock& lock, const std::string& dataDir) {
  std::string why;
  if (lock.Acquire(dataDir, why) != tz::DataDirLock::Result::HeldElsewhere) return true;
  std::cerr << "tazu: refused: " << why << "; quit the game first (nothing was stored)\n";
  return false;
}

}  // namespace

int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args) {
  // args[0] is "prefs".
  if (args.size() < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& cmd = args[1];
  const bool set = cmd == "set" && args.size() >= 3;
  const bool setInt = cmd == "set-int" && args.size() == 4;
  tz::PrefStore::Value value;
  if (set) {
    // The text is the rest of the arguments, so "set mensaje hola mundo" works unquoted.
    std::string text;
    for (size_t i = 3; i < args.size(); ++i) text += (i > 3 ? " " : "") + args[i];
    value = std::move(text);
  } else if (setInt) {
    int n = 0;
    auto r = std::from_chars(args[3].data(), args[3].data() + args[3].size(), n);
    if (r.ec != std::errc() || r.ptr != args[3].data() + args[3].size()) {
      std::cerr << "not a 32-bit integer: " << args[3] << "\n";
      return 2;
    }
    value = n;
  }
  tz::DataDirLock lock;
  if (set || setInt) {
    if (!Allowed(args[2], value)) return 1;
    if (!LockForWriting(lock, dataDir)) return 1;
  }
  // The store's problems are log lines; the command shows them when it fails.
  tz::LogCapture log;
  tz::SqlitePrefStore store(dataDir);
  if (cmd == "list" && args.size() == 2) {
    for (auto& [k, v] : store.List()) {
      if (std::holds_alternative<int>(v)) std::cout << k << "\tint\t" << std::get<int>(v) << "\n";
      else std::cout << k << "\ttext\t" << std::get<std::string>(v) << "\n";
    }
    return 0;
  }
  if (cmd == "get" && args.size() == 3) {
    for (auto& [k, v] : store.List())
      if (k == args[2]) {
        if (std::holds_alternative<int>(v)) std::cout << std::get<int>(v) << "\n";
        else std::cout << std::get<std::string>(v) << "\n";
        return 0;
      }
    std::cerr << "not set: " << args[2] << "\n";
    return 1;
  }
  if (set) {
    store.SetString(args[2], std::get<std::string>(value));
    return SaveOrReport(store, log, dataDir, args[2]);
  }
  if (setInt) {
    store.SetInt(args[2], std::get<int>(value));
    return SaveOrReport(store, log, dataDir, args[2]);
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace tazu
