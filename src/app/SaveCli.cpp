/*
 * Moves a save out to a file or back in from the command line and turns the result into an exit
 * status. Both directions share one preference store opened on dataDir, and the outcome goes to
 * stdout, problems to stderr.
 */
#include "app/SaveCli.h"

#include <iostream>

#include "core/SaveTransfer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace tazu {

int RunSaveCommand(const std::string& dataDir, const std::vector<std::string>& args) {
  // args[0] is "save".
  if (args.size() != 3 || (args[1] != "export" && args[1] != "import")) {
    std::cerr << "usage: tazu save export FILE | import FILE\n";
    return 2;
  }
  std::string error;
  // The store's own problems are log lines; a failure is reported below.
  tz::LogCapture log;
  // Created after the capture, so problems logged while it opens are caught as well.
  tz::SqlitePrefStore store(dataDir);
  if (args[1] == "export") {
    if (!ExportSave(store, dataDir, args[2], error)) {
      std::cerr << "tazu: " << error << "\n";
      return 1;
    }
    std::cout << "exported the save of " << dataDir << " to " << args[2] << "\n";
    return 0;
  }
  std::string message;
  if (!ImportSave(store, dataDir, args[2], message, error)) {
    std::cerr << "tazu: import refused, the current save is unchanged: " << error << "\n";
    return 1;
  }
  std::cout << message << "\n";
  return 0;
}

}  // namespace tazu
