#include "combat/CofreAd.h"

// Placeholder: the chest's contents and drop are built with the chest itself;
// until then opening it hands out nothing.
void CofreAd::Dropear() {}
