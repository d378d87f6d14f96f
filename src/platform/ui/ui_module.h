#pragma once
// The user interface's engine module (the second of the frame's modules, right after input):
// it lays the canvases out, routes this frame's pointer events to the widgets before gameplay sees
// them (marking those it takes as handled) and fills the draw list of the screen pass.
//
// Hit-testing: the topmost graphic under the pointer that is a raycast target (and not under a
// canvas group that lets taps through) takes the press and its whole gesture; its nearest button or
// toggle, if interactable, is pressed, and clicked when the release lands on it again. Where no
// widget is, taps go on to the game.
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

class Canvas;
class Graphic;
class Selectable;
class UiAtlas;

class UiModule final : public EngineModule {
 public:
  UiModule();
  ~UiModule() override;
  static UiModule& Get() { return Engine::Current().Service<UiModule>(); }

  ModuleSlot Slot() const override { return ModuleSlot::UserInterface; }
  void PollInput() override;

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);

  // Lays everything out for the current screen and fills the draw list.
  const DrawList& BuildDrawList();
  // The graphic that would take a press at this screen point, or nullptr.
  Graphic* HitTest(Vector2 screenPoint);
  // The button or toggle a tap at this point would press, or nullptr.
  Selectable* SelectableAt(Vector2 screenPoint);

  UiAtlas& Atlas();

 private:
  struct Element {
    Graphic* graphic;
    Affine2 frame;
    UiRect rect;
    ClipRect clip;
    float alpha;
    bool blocks;       // taps may hit it (canvas groups above let them)
    bool interactable;  // canvas groups above allow interaction
  };
  void Layout();
  void Walk(SceneObject& object, const Affine2& frame, const UiRect& rect, ClipRect clip, float alpha, bool blocks,
            bool interactable);
  const Element* Hit(Vector2 p) const;
  Selectable* SelectableOf(const Element& e) const;

  std::vector<Handle<Canvas>> _canvases;
  std::vector<Canvas*> _sorted;
  std::vector<Element> _elements;  // in drawing order
  DrawList _drawList;
  std::unique_ptr<UiAtlas> _atlas;
  bool _gesture = false;  // the pointer went down on a widget and is not yet up
  Handle<Selectable> _pressed;
};
