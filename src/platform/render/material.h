#pragma once
// How a surface looks: a colour, optionally multiplied by a picture. Materials are assets shared by
// every renderer that names them, so changing one changes them all.
#include "platform/asset.h"
#include "platform/render/texture.h"

class Material : public Asset {
  RS_REFLECT(Material, Asset)

 public:
  Color color{1, 1, 1, 1};
  // The colour of the parts of a mesh painted with the accent (a character's face and hands).
  Color accentColor{1, 1, 1, 1};
  Texture* mainTexture = nullptr;
  bool unlit = false;  // ignores lights and fog (skies, effects)
  float rimLight = 0;  // sky light on the edges seen side-on, so characters stand out (0 to 1)

  static void Reflect(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color).Field("accentColor", &Material::accentColor);
    t.Field("mainTexture", &Material::mainTexture).Field("unlit", &Material::unlit).Field("rimLight", &Material::rimLight);
  }
};
