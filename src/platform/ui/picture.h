#pragma once
// A picture: a region of a texture (uvRect, fractions of the texture), or a shape drawn by the
// shader when there is no texture: a rectangle with rounded corners (`cornerRadius`; half the
// shorter side makes a circle or a pill), filled or as an outline of `outlineWidth`. The top edge
// may be tinted apart (`topColor`) for a soft vertical gradient.
// Types: Simple; Sliced (nine-slice: `border` in texture pixels, left, bottom, right, top, drawn at
// `borderScale` canvas units per pixel); Filled (horizontal, vertical or radial by `fillAmount`).
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

enum class PictureType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
RS_ENUM_NAMES(PictureType, {"Simple", PictureType::Simple}, {"Sliced", PictureType::Sliced}, {"Filled", PictureType::Filled})
RS_ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
              {"Radial360", FillMethod::Radial360})

class Picture : public Graphic {
  RS_REFLECT(Picture, Graphic)

 public:
  Texture* texture = nullptr;
  Vector4 uvRect{0, 0, 1, 1};
  Color topColor{1, 1, 1, 1};
  float cornerRadius = 0;
  float outlineWidth = 0;
  PictureType type = PictureType::Simple;
  Vector4 border{0, 0, 0, 0};
  float borderScale = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the
  // top; radial: 0 starts at the top and turns clockwise, 1 counter-clockwise.
  int fillOrigin = 0;

  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1 (an infinite quotient shows full, not-a-number empty).
  void SetFillAmount(float amount);

  void Populate(DrawList& list, const GraphicContext& context) const override;

  static void Reflect(TypeBuilder<Picture>& t) {
    t.Field("texture", &Picture::texture).Field("uvRect", &Picture::uvRect).Field("topColor", &Picture::topColor);
    t.Field("cornerRadius", &Picture::cornerRadius).Field("outlineWidth", &Picture::outlineWidth);
    t.Field("pictureType", &Picture::type).Field("border", &Picture::border).Field("borderScale", &Picture::borderScale);
    t.Field("fillMethod", &Picture::fillMethod).Field("fillOrigin", &Picture::fillOrigin).Field("fillAmount", &Picture::_fillAmount);
  }

 private:
  float _fillAmount = 1;
};

// Shows a texture as it is, typically the render texture a camera draws into.
class RawPicture : public Graphic {
  RS_REFLECT(RawPicture, Graphic)

 public:
  Texture* texture = nullptr;
  Vector4 uvRect{0, 0, 1, 1};

  void Populate(DrawList& list, const GraphicContext& context) const override;

  static void Reflect(TypeBuilder<RawPicture>& t) { t.Field("texture", &RawPicture::texture).Field("uvRect", &RawPicture::uvRect); }
};
