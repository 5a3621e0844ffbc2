#include "app/SaveCli.h"

#include <iostream>

#include "core/SaveTransfer.h"
#include "platform/engine/DataDirLock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace tazu {

int RunSaveCommand(const std::string& dataDir, const std::vector<std::string>& args) {
  // args[0] is "save".
  if (args.size() != 3 || (args[1] != "export" && args[1] != "import")) {
    std::cerr << "usage: tazu save export FILE | import FILE\n";
    return 2;
  }
  const bool import = args[1] == "import";
  tz::DataDirLock lock;
  if (import) {
    std::string why;
    if (lock.Acquire(dataDir, why) == tz::DataDirLock::Result::HeldElsewhere) {
      std::cerr << "tazu: import refused, the current save is unchanged: " << why << "; quit the game first\n";
      return 1;
    }
  }
  std::string error;
  // The store's own problems are log lines; a failure is reported below.
  tz::LogCapture log;
  tz::SqlitePrefStore store(dataDir);
  // An import writes: into a store that cannot save it would not be what it
  // says. An export needs only the profile read (a read-only folder will do).
  if (import ? !store.Persistent() : !store.ProfileRead()) {
    std::cerr << "tazu: " << (import ? "import refused, the current save is unchanged" : "export refused")
              << ": the profile in " << dataDir << " cannot be opened: " << store.WhyNotSaving() << "\n";
    return 1;
  }
  if (!import) {
    if (!ExportSave(store, dataDir, args[2], error)) {
      std::cerr << "tazu: " << error << "\n";
      return 1;
    }
    std::cout << "exported the save of " << dataDir << " to " << args[2] << "\n";
    return 0;
  }
  std::string message;
  bool unchanged = true;
  if (!ImportSave(store, dataDir, args[2], message, error, &unchanged)) {
    std::cerr << "tazu: " << (unchanged ? "import refused, the current save is unchanged: " : "import failed: ")
              << error << "\n";
    if (!store.WhyNotSaving().empty()) std::cerr << "tazu: " << store.WhyNotSaving() << "\n";
    return 1;
  }
  std::cout << message << "\n";
  return 0;
}

}  // namespace tazu
