#include "app/PrefsCli.h"

#include <charconv>
#include <iostream>

#include "platform/engine/Prefs.h"

namespace tazu {

int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args) {
  // args[0] is "prefs".
  if (args.size() < 2) {
    std::cerr << "usage: tazu prefs list | get KEY | set KEY TEXT | set-int KEY N\n";
    return 2;
  }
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
    store.Save();
    return 0;
  }
  if (cmd == "set-int" && args.size() == 4) {
    int n = 0;
    auto r = std::from_chars(args[3].data(), args[3].data() + args[3].size(), n);
    if (r.ec != std::errc() || r.ptr != args[3].data() + args[3].size()) {
      std::cerr << "not a 32-bit integer: " << args[3] << "\n";
      return 2;
    }
    store.SetInt(args[2], n);
    store.Save();
    return 0;
  }
  std::cerr << "usage: tazu prefs list | get KEY | set KEY TEXT | set-int KEY N\n";
  return 2;
}

}  // namespace tazu
