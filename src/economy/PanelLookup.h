#pragma once
// Finding a screen's parts by name: components of a panel built from a layout
// look their labels and images up by path, from their own object upward, so
// they need no wiring by hand.
#include <string_view>

#include "platform/engine/Engine.h"

// The object at `path` ("Preview/Body/Chest") under `from` or under the
// nearest of its ancestors that has it; inactive objects count.
tz::GameObject* FindUp(tz::GameObject* from, std::string_view path);

template <class T>
T* FindUiComponent(tz::GameObject* from, std::string_view path) {
  tz::GameObject* o = FindUp(from, path);
  return o ? o->GetComponent<T>() : nullptr;
}

// The first component of type T in the subtree of `from`'s nearest ancestor
// that has one (inactive objects included): a sibling part of the same panel.
template <class T>
T* FindComponentAbove(tz::GameObject* from) {
  for (tz::GameObject* a = from; a; a = a->parent())
    if (T* t = a->GetComponentInChildren<T>(true)) return t;
  return nullptr;
}
