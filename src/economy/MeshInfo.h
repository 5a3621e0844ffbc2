#pragma once
// The wardrobe's preview character, drawn as layered 2D parts: the body parts
// take the skin material, then the shirt, the hair and the face their own.
// A material here is a name and the colour its part is tinted with.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class MeshInfo : public tz::Component {
 public:
  std::vector<tz::Ref<tz::Image>> _bodyparts;  // parts that take the skin colour
  tz::Ref<tz::Image> _shirt, _hair, _rostroMesh;
  std::vector<tz::Material> _skinColors, _hairColor, _faces, _shirtMat;
  int _idSkin = 0;

  void Awake() override;
  // Skin and hair from the saved "SkinId" and "HairId".
  void Start() override;
  // Every body part takes skin `_id`, then the shirt takes the saved shirt again.
  void SetSkinColor(int _id);
  void SetHairColor(int _id);
  void SetFace(int _id);

  // Gives a part a material (its name, and the part's tint).
  static void Apply(const tz::Ref<tz::Image>& part, const tz::Material& m);
};
