/*
 * Loads the run's tunables over the defaults built into the struct. Game reads the file once and
 * passes the parsed document to FromJson, which lets Read overwrite one field at a time, so a bad
 * value costs only that field. StartingLives then applies the settings override at the time of the
 * call.
 */
#include "scenes/RunTuning.h"

#include <algorithm>
#include <fstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Settings.h"
#include "scenes/Scenes.h"

namespace tazu {

namespace {

using Json = nlohmann::json;

// T is deduced from the bounds and the field together, so all three must have the same type: a
// float field needs 0.0f, not 0. An absent key keeps the default without a log line. Both bounds
// are inclusive, and an int field refuses 3.0 while a float field accepts 3.
template <class T>
void Read(const Json& doc, const char* key, T lo, T hi, T& out, const std::string& source) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (!it->is_number() || (std::is_integral_v<T> && !it->is_number_integer())) {
    tz::Debug::Log("run tuning: " + source + ": \"" + key + "\" is not a number, kept " + std::to_string(out));
    return;
  }
  double v = it->get<double>();
  if (v < static_cast<double>(lo) || v > static_cast<double>(hi)) {
    tz::Debug::Log("run tuning: " + source + ": \"" + key + "\" " + it->dump() + " is not within " +
                   std::to_string(lo) + ".." + std::to_string(hi) + ", kept " + std::to_string(out));
    return;
  }
  out = static_cast<T>(v);
}

}  // namespace

RunTuning RunTuning::FromJson(const Json& doc, const std::string& source) {
  RunTuning t;
  if (!doc.is_object()) {
    tz::Debug::Log("run tuning: " + source + ": not an object, using the built-in values");
    return t;
  }
  Read(doc, "startingLives", 1, 99, t.startingLives, source);
  Read(doc, "respawnSeconds", 0.0f, 5.0f, t.respawnSeconds, source);
  Read(doc, "reviveSeconds", 5.0f, 60.0f, t.reviveSeconds, source);
  Read(doc, "reviveSecondsAfterAd", 0.0f, 60.0f, t.reviveSecondsAfterAd, source);
  Read(doc, "finishAfterLoveSeconds", 0.0f, 10.0f, t.finishAfterLoveSeconds, source);
  return t;
}

const RunTuning& RunTuning::Game() {
  // Read-only data, the same for every engine of the process.
  static const RunTuning tuning = [] {
    const std::string path = AssetDir() + "/run.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      tz::Debug::Log("run tuning: cannot open " + path + ", using the built-in values");
      return RunTuning{};
    }
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      tz::Debug::Log("run tuning: " + path + " is not valid JSON, using the built-in values");
      return RunTuning{};
    }
    return FromJson(doc, "run.json");
  }();
  return tuning;
}

int RunTuning::StartingLives() const {
  const tz::Settings& s = tz::Settings::Get();
  // The override is clamped rather than rejected, and to a wider range than the file's 1 to 99: 0
  // becomes 1 and 5000 becomes 999.
  if (s.Has("startingLives")) return std::clamp(s.Int("startingLives", startingLives), 1, 999);
  return startingLives;
}

}  // namespace tazu
