/*
 * Applies percentage growth to three separate integers or tables, cutting each increase to a whole
 * number before adding it.
 */
#include "combat/Tescripy.h"

#include <string>

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"

namespace {
constexpr int kLimiteAumentoAlto = 88;  // up to here "damage" grows by 20 %, above by 10 %
}  // namespace

Tescripy::Tescripy() {
  Bind<&Tescripy::TestAumento>("TestAumento");
  Bind<&Tescripy::ExperienciaPorNivel>("ExperienciaPorNivel");
  Bind<&Tescripy::Shooting>("Shooting");
}

void Tescripy::Start() {
  numero = SatAdd(numero, TruncateToInt(static_cast<float>(numero) * 0.1f));
  if (tz::Text* t = _text.Get()) t->text = std::to_string(numero);
  else tz::Debug::Log("Tescripy: no text to show " + std::to_string(numero));
}

void Tescripy::TestAumento() {
  const int v = kDamage.Get();
  // At 88 the step is 17.6, cut to 17, giving 105; at 89 it is 8.9, cut to 8, giving 97.
  const float paso = v <= kLimiteAumentoAlto ? 0.2f : 0.1f;
  kDamage.Set(SatAdd(v, TruncateToInt(static_cast<float>(v) * paso)));
}

void Tescripy::ExperienciaPorNivel() {
  // Each entry builds on the one just computed, so the order matters: 100 gives 133, then 176.
  // Tables with fewer than two entries are left alone.
  for (size_t i = 1; i < _expPorNivel.size(); ++i) {
    const int prev = _expPorNivel[i - 1];
    _expPorNivel[i] = SatAdd(prev, TruncateToInt(static_cast<float>(prev) * 0.33f));
    tz::Debug::Log("hey");
  }
}
