#pragma once
// Placeholder component some scenes carry; it does nothing.
#include "platform/engine/Engine.h"

class SetLifesAwa : public tz::Component {};
