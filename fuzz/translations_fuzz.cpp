// libFuzzer target for the translation tables: any text loads or is refused
// without a crash, and every key found reads back.
//   build/fuzz/translations_fuzz -max_total_time=300 build/fuzz/corpus/translations assets/i18n
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tz::LogCapture quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (tz::Localization::LoadText("es", text)) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object())
      for (auto it = j.begin(); it != j.end(); ++it) (void)tz::Localization::Get(it.key());
    (void)tz::Localization::Count();
  }
  (void)tz::Localization::Get("missing.key");
  tz::Localization::Reset();
  return 0;
}
