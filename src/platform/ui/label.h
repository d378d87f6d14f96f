#pragma once
// A text label: UTF-8 text at a size in canvas units, aligned in its rectangle, wrapped at its
// width, with an optional outline and drop shadow. Glyphs are rasterised at the size they cover on
// the screen.
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
RS_ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
              {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
              {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
              {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
              {"LowerRight", TextAnchor::LowerRight})

class Label : public Graphic {
  RS_REFLECT(Label, Graphic)

 public:
  Label() { raycastTarget = false; }

  std::string text;
  Font* font = nullptr;  // none: the default font
  float fontSize = 64;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // canvas units
  Color shadowColor{0, 0, 0, 0};
  Vector2 shadowOffset{0, -6};

  void Populate(DrawList& list, const GraphicContext& context) const override;

  static void Reflect(TypeBuilder<Label>& t) {
    t.Field("text", &Label::text).Field("font", &Label::font).Field("fontSize", &Label::fontSize);
    t.Field("alignment", &Label::alignment).Field("wrap", &Label::wrap);
    t.Field("outlineColor", &Label::outlineColor).Field("outlineWidth", &Label::outlineWidth);
    t.Field("shadowColor", &Label::shadowColor).Field("shadowOffset", &Label::shadowOffset);
  }
};
