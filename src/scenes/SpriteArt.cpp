/*
 * Looks the suffixed name up in the engine's sprite bank and falls back to the base name.
 */
#include "scenes/SpriteArt.h"

namespace tazu {

std::string LookVariant(tz::Engine& e, const std::string& base, const std::string& suffix) {
  if (suffix.empty()) return base;
  const SpriteArt* art = e.TryGet<SpriteArt>();
  std::string variant = base + suffix;
  if (art && art->bank && art->bank->Find(variant)) return variant;
  return base;
}

}  // namespace tazu
