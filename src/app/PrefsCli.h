#pragma once
#include <string>
#include <vector>

namespace tazu {
// tazu prefs list | get KEY | set KEY TEXT | set-int KEY N, on the store in dataDir.
int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args);
}  // namespace tazu
