#include "app/PrefsCli.h"

#include <charconv>
#include <iostream>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace tazu {

namespace {

// Saves and says whether the value reached the disk; a failure is reported on
// stderr and gives a non-zero exit status.
int SaveOrReport(tz::SqlitePrefStore& store, const tz::LogCapture& log, const std::string& dataDir,
                 const std::string& key) {
  store.Save();
  if (store.Persistent() && store.DirtyCount() == 0) return 0;
  for (const std::string& line : log.Lines())
    if (line.rfind("error: ", 0) == 0) std::cerr << "tazu: " << line.substr(7) << "\n";
  std::cerr << "tazu: nothing was stored: " << key << " could not be saved in " << dataDir << "\n";
  return 1;
}

}  // namespace

int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args) {
  // args[0] is "prefs".
  if (args.size() < 2) {
    std::cerr << "usage: tazu prefs list | get KEY | set KEY TEXT | set-int KEY N\n";
    return 2;
  }
  // The store's problems are log lines; the command shows them when it fails.
  tz::LogCapture log;
  tz::SqlitePrefStore store(dataDir);
  const std::string& cmd = args[1];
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
  if (cmd == "set" && args.size() >= 3) {
    // The text is the rest of the arguments, so "set mensaje hola mundo" works unquoted.
    std::string text;
    for (size_t i = 3; i < args.size(); ++i) text += (i > 3 ? " " : "") + args[i];
    store.SetString(args[2], text);
    return SaveOrReport(store, log, dataDir, args[2]);
  }
  if (cmd == "set-int" && args.size() == 4) {
    int n = 0;
    auto r = std::from_chars(args[3].data(), args[3].data() + args[3].size(), n);
    if (r.ec != std::errc() || r.ptr != args[3].data() + args[3].size()) {
      std::cerr << "not a 32-bit integer: " << args[3] << "\n";
      return 2;
    }
    store.SetInt(args[2], n);
    return SaveOrReport(store, log, dataDir, args[2]);
  }
  std::cerr << "usage: tazu prefs list | get KEY | set KEY TEXT | set-int KEY N\n";
  return 2;
}

}  // namespace tazu
