/*
 * Resolves a slash-separated path by stepping down through children, retrying the whole path from
 * each ancestor until one matches.
 */
#include "economy/PanelLookup.h"

namespace {
tz::GameObject* Down(tz::GameObject* root, std::string_view path) {
  tz::GameObject* o = root;
  while (o && !path.empty()) {
    // "Body/Hair" steps to "Body", then to "Hair"; an empty path gives `root` itself.
    size_t slash = path.find('/');
    o = o->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return o;
}
}  // namespace

tz::GameObject* FindUp(tz::GameObject* from, std::string_view path) {
  for (tz::GameObject* a = from; a; a = a->parent())
    if (tz::GameObject* o = Down(a, path)) return o;
  return nullptr;
}
