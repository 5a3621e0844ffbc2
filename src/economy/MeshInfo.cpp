/*
 * Dresses the preview character by copying a material's name and tint onto its image parts. Awake
 * finds the parts that the scene left unset, and Start applies the saved skin and hair. Later
 * setter calls change the look without saving it, and an id outside its list logs a line and
 * changes nothing.
 */
#include "economy/MeshInfo.h"

#include <string>

#include "core/ProfileKeys.h"
#include "economy/PanelLookup.h"
#include "economy/SavedIndex.h"
#include "platform/engine/Log.h"

namespace {
bool InRange(const std::vector<tz::Material>& list, int id, const char* what) {
  if (id >= 0 && static_cast<size_t>(id) < list.size()) return true;
  tz::Debug::Log(std::string("MeshInfo: no ") + what + " material " + std::to_string(id));
  return false;
}
}  // namespace

void MeshInfo::Apply(const tz::Ref<tz::Image>& part, const tz::Material& m) {
  if (tz::Image* i = part.Get()) {
    i->material = m.name;
    i->color = m.color;
  }
}

void MeshInfo::Awake() {
  // The default parts are used only for an empty list; one filled in the scene is kept whole, even
  // if it lacks some of them.
  if (_bodyparts.empty())
    for (const char* p : {"Body", "Body/Skin"})
      if (auto* i = FindUiComponent<tz::Image>(gameObject(), p)) _bodyparts.push_back(i);
  if (!_shirt) _shirt = FindUiComponent<tz::Image>(gameObject(), "Body/Shirt");
  if (!_hair) _hair = FindUiComponent<tz::Image>(gameObject(), "Body/Hair");
  if (!_rostroMesh) _rostroMesh = FindUiComponent<tz::Image>(gameObject(), "Body/Face");
}

void MeshInfo::Start() {
  const int hair = ReadSavedIndex(kHairId, _hairColor.size(), "MeshInfo");
  // Holds the skin read at start; SetSkinColor does not update it.
  _idSkin = ReadSavedIndex(kSkinId, _skinColors.size(), "MeshInfo");
  SetSkinColor(_idSkin);
  SetHairColor(hair);
}

void MeshInfo::SetSkinColor(int _id) {
  if (!InRange(_skinColors, _id, "skin")) return;
  const int shirt = ReadSavedIndex(kShirtId, _shirtMat.size(), "MeshInfo");
  for (auto& part : _bodyparts) Apply(part, _skinColors[static_cast<size_t>(_id)]);
  // ReadSavedIndex returns 0 even for an empty list, so this test is what keeps the index valid.
  if (!_shirtMat.empty()) Apply(_shirt, _shirtMat[static_cast<size_t>(shirt)]);
}

void MeshInfo::SetHairColor(int _id) {
  if (InRange(_hairColor, _id, "hair")) Apply(_hair, _hairColor[static_cast<size_t>(_id)]);
}

void MeshInfo::SetFace(int _id) {
  if (InRange(_faces, _id, "face")) Apply(_rostroMesh, _faces[static_cast<size_t>(_id)]);
}
