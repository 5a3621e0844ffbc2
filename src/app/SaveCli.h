#pragma once
#include <string>
#include <vector>

namespace tazu {
// tazu save export FILE | import FILE, on the save in dataDir. Exit status 0,
// 1 when the file was refused or could not be written, 2 on a usage error.
int RunSaveCommand(const std::string& dataDir, const std::vector<std::string>& args);
}  // namespace tazu
