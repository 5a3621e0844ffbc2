// libFuzzer target for the automation script parser: any text is accepted or
// refused with a message naming its line, and accepted lines carry bounded,
// finite arguments.
//   build/fuzz/script_fuzz -max_total_time=300 build/fuzz/corpus/script scripts
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<tazu::ScriptLine> lines;
  std::string error;
  if (!tazu::ScriptRunner::Parse(text, "fuzz.tzs", lines, error)) {
    if (error.rfind("fuzz.tzs:", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const tazu::ScriptLine& l : lines) {
    if (!l.def || l.args.size() != l.def->args.size()) __builtin_trap();
    for (const tazu::ScriptArg& a : l.args) {
      if (a.ticks > static_cast<uint64_t>(60L * 60 * 60 * 24)) __builtin_trap();
      if (!std::isfinite(a.number)) __builtin_trap();
    }
  }
  return 0;
}
