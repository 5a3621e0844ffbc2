#pragma once
// Reading a saved item index that must name one of `count` items: a value of
// the wrong type or out of range falls back to item 0 with one log line, so a
// screen always opens on bad saved data.
#include <cstddef>

#include "core/ProfileKeys.h"

int ReadSavedIndex(const IntKey& key, size_t count, const char* who);
