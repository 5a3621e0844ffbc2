// libFuzzer target for settings.json: any text loads (or falls back to the
// defaults) without a crash, and every value reads with its type.
//   build/fuzz/settings_fuzz -max_total_time=300 build/fuzz/corpus/settings
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tz::LogCapture quiet;
  tz::Settings::Reset();
  (void)tz::Settings::LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  const tz::Settings& s = tz::Settings::Get();
  for (const char* key : {"androidGameId", "iOSGameId", "testMode", "startingLives", "language", "storePackageId"}) {
    (void)s.String(key);
    (void)s.Bool(key);
    (void)s.Int(key);
    (void)s.Has(key);
  }
  tz::Settings::Reset();
  return 0;
}
