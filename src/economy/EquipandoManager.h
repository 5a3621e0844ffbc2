#pragma once
// Placed in the equipment scenes; it has no behaviour of its own.
#include "platform/engine/Engine.h"

class EquipandoManager : public tz::Component {};
