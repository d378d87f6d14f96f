#pragma once
// The user interface's engine module (the second of the frame's modules, right after input):
// it lays the canvases out, routes this frame's pointer events to the widgets before gameplay sees
// them (marking those it takes as handled) and fills the draw list of the screen pass.
//
// Layout: the list of elements (each drawn graphic with its frame, rectangle and clip) is kept
// from one frame to the next and made again only when something it depends on changed: a
// rectangle's values (RectTransform's setters say so), a widget, group, mask or canvas switched on
// or off or gone, an object laid out that was turned, scaled, moved to another parent or got or
// lost children, a canvas's order or reference size, or the screen size. Hit tests, the pointer's
// events and the draw list share it; a graphic destroyed during the frame is passed over until
// the frame's end takes it out.
// Canvas groups' alpha and flags, colours, texts and fills are read when drawn or hit, not kept.
//
// Hit-testing: the topmost graphic under the pointer that is a raycast target (and not under a
// canvas group that lets taps through) takes the press and its whole gesture; its nearest button or
// toggle, if interactable, is pressed, and clicked when the release lands on it again. Where no
// widget is, taps go on to the game.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;
class Transform;
class UiAtlas;

class UiModule final : public EngineModule {
 public:
  explicit UiModule(Engine& engine);
  ~UiModule() override;
  static UiModule& Of(Engine& engine) { return engine.Service<UiModule>(); }

  ModuleSlot Slot() const override { return ModuleSlot::UserInterface; }
  void PollInput() override;

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Something the layout depends on changed: the module of its engine lays out again at its next
  // use (without an engine or a module nothing has been laid out).
  static void LayoutChanged(const Object& changed);
  // How many times the elements were laid out: it stands still while nothing changes.
  std::uint64_t Layouts() const { return _layouts; }

  // Fills the draw list, laying out first if something changed.
  const DrawList& BuildDrawList();
  // The graphic that would take a press at this screen point, or nullptr.
  Graphic* HitTest(Vector2 screenPoint);
  // The button or toggle a tap at this point would press, or nullptr.
  Selectable* SelectableAt(Vector2 screenPoint);

  UiAtlas& Atlas();

 private:
  Engine& _engine;
  // A canvas group with the nearest one above it (-1: none); its values are read at each use.
  struct Group {
    const CanvasGroup* group;
    int parent;
  };
  struct GroupState {
    float alpha = 1;
    bool blocks = true;        // taps may hit what is below it
    bool interactable = true;  // what is below it may be pressed
  };
  struct Element {
    Graphic* graphic;
    Affine2 frame;
    UiRect rect;
    ClipRect clip;
    int group;  // the nearest canvas group above, -1 for none
  };
  // An object laid out, as it was: its transform's version (a rectangle's own turn and scale), its
  // parent and how many children it had (objects moved, added or removed below it).
  struct Node {
    ObjectId object;
    const Transform* parent;  // compared, never followed
    std::uint32_t version;
    std::uint32_t children;
  };
  struct CanvasSeen {
    const Canvas* canvas;
    int sortingOrder;
    Vector2 referenceResolution;
  };
  Vector2 Screen() const;
  bool LayoutIsCurrent() const;
  void EnsureLayout();
  void Layout();
  void Walk(SceneObject& object, const Affine2& frame, const UiRect& rect, ClipRect clip, int group);
  void ResolveGroups();
  const GroupState& StateOf(const Element& e) const;
  const Element* Hit(Vector2 p) const;
  Selectable* SelectableOf(const Element& e) const;

  std::vector<Handle<Canvas>> _canvases;
  std::vector<Canvas*> _sorted;
  std::vector<Element> _elements;  // in drawing order
  std::vector<Group> _groups;
  std::vector<GroupState> _groupStates;  // of _groups, as they are now
  std::vector<Node> _nodes;
  std::vector<CanvasSeen> _canvasesSeen;
  Vector2 _screenSeen{-1};
  bool _layoutDirty = true;
  std::uint64_t _layouts = 0;
  DrawList _drawList;
  std::unique_ptr<UiAtlas> _atlas;
  bool _gesture = false;  // the pointer went down on a widget and is not yet up
  Handle<Selectable> _pressed;
};
