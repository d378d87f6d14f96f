/*
 * Keeps a flat list of the graphics under the active canvases, in drawing order, and serves hit
 * tests, pointer events and the draw list from it. Before the list is read, EnsureLayout walks the
 * trees again if LayoutIsCurrent finds a difference, and refreshes the group states in either
 * case. Walk hands frame, clip and group down as arguments and records for each object what
 * LayoutIsCurrent compares later. Pointers returned by Hit lead into the list, so they last only
 * until the next layout.
 */
#include "platform/ui/ui_module.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_atlas.h"

UiModule::UiModule(Engine& engine) : _engine(engine) {}
UiModule::~UiModule() = default;

UiAtlas& UiModule::Atlas() {
  if (!_atlas) {
    const ObjectTables::Making making(_engine.ObjectTable());
    _atlas = std::make_unique<UiAtlas>();
  }
  return *_atlas;
}

void UiModule::Register(Canvas* canvas) {
  _canvases.emplace_back(canvas);
  _layoutDirty = true;
}

void UiModule::Unregister(Canvas* canvas) {
  _canvases.erase(std::remove_if(_canvases.begin(), _canvases.end(),
                                 [canvas](const Handle<Canvas>& h) { return h.Id() == canvas->Id(); }),
                  _canvases.end());
  _layoutDirty = true;
}

void UiModule::LayoutChanged(const Object& changed) {
  if (const Engine* engine = ObjectTables::EngineOf(changed.Id()))
    if (UiModule* ui = engine->FindModule<UiModule>()) ui->_layoutDirty = true;
}

namespace {
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
  if (!a.Clips()) return b;
  if (!b.Clips()) return a;
  // For {0, 0, 100, 100} and {60, 20, 100, 50} the edges are 60, 20, 100 and 70, giving {60, 20,
  // 40, 50}.
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // An empty overlap still clips everything: one pixel off the screen.
  if (x1 <= x0 || y1 <= y0) return {-2, -2, 1, 1};
  return {x0, y0, x1 - x0, y1 - y0};
}

ClipRect ScreenBounds(const Affine2& frame, const UiRect& rect) {
  const UiRect b = BoundsOnScreen(frame, rect);
  const Vector2 lo = b.min, hi = b.Max();
  // Rounded outwards so partly covered pixels stay in: 10.4 to 20.2 becomes x 10, width 21 - 10 =
  // 11.
  const int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
  return {x0, y0, std::max(1, int(std::ceil(hi.x)) - x0), std::max(1, int(std::ceil(hi.y)) - y0)};
}

bool Inside(const ClipRect& clip, Vector2 p) {
  return !clip.Clips() || (p.x >= float(clip.x) && p.y >= float(clip.y) && p.x <= float(clip.x + clip.width) &&
                           p.y <= float(clip.y + clip.height));
}
}  // namespace

void UiModule::Walk(SceneObject& object, const Affine2& parentFrame, const UiRect& parentRect, ClipRect clip, int group) {
  if (!object.ActiveInHierarchy() || !object.IsAlive()) return;
  Affine2 frame = parentFrame;
  UiRect rect = parentRect;
  const Transform& t = object.GetTransform();
  // Recorded even if the object draws nothing, since moving it moves what lies below.
  _nodes.push_back({object.Id(), t.Parent(), t.Version(), std::uint32_t(t.ChildCount())});
  // A canvas object already has its frame and rectangle from RootLayout, so a RectTransform on it
  // is passed over here.
  if (const RectTransform* r = object.GetComponent<RectTransform>(); r && !object.GetComponent<Canvas>())
    r->Layout(parentFrame, parentRect, frame, rect);
  if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->Enabled()) {
    _groups.push_back({g, group});
    // From here on this group is the nearest one, for the object's own graphics as well; the
    // argument is a copy, so siblings keep theirs.
    group = int(_groups.size()) - 1;
  }
  // Narrowed before the graphics are gathered, so a mask clips those on its own object too.
  if (const RectMask* m = object.GetComponent<RectMask>(); m && m->Enabled()) clip = Intersect(clip, ScreenBounds(frame, rect));
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->Enabled()) _elements.push_back({g, frame, rect, clip, group});
  for (Transform* child : t.Children())
    // A canvas further down is a root of its own, drawn in its own turn.
    if (!child->GetSceneObject().GetComponent<Canvas>()) Walk(child->GetSceneObject(), frame, rect, clip, group);
}

Vector2 UiModule::Screen() const {
  return {float(_engine.ScreenWidth()), float(_engine.ScreenHeight())};
}

bool UiModule::LayoutIsCurrent() const {
  // The canvases, pictures and groups kept raise the flag as they are switched off, which comes
  // before they are freed: while it is down they may be followed. Objects are looked up by id.
  if (_layoutDirty || Screen() != _screenSeen) return false;
  for (const CanvasSeen& c : _canvasesSeen)
    if (c.canvas->sortingOrder != c.sortingOrder || c.canvas->referenceResolution != c.referenceResolution) return false;
  for (const Node& n : _nodes) {
    const auto* object = static_cast<const SceneObject*>(Object::Find(n.object));
    if (!object) return false;
    const Transform& t = object->GetTransform();
    if (t.Version() != n.version || t.Parent() != n.parent || std::uint32_t(t.ChildCount()) != n.children) return false;
  }
  return true;
}

void UiModule::EnsureLayout() {
  if (!LayoutIsCurrent()) Layout();
  // Done even when the layout is kept, since the groups' alpha and flags are not among the things
  // LayoutIsCurrent compares.
  ResolveGroups();
}

void UiModule::Layout() {
  // Lowered before the walk, so a change reported during it brings another layout at the next use.
  _layoutDirty = false;
  _screenSeen = Screen();
  ++_layouts;
  _elements.clear();
  _groups.clear();
  _nodes.clear();
  _canvasesSeen.clear();
  _sorted.clear();
  for (const Handle<Canvas>& h : _canvases)
    if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled()) _sorted.push_back(c);
  // Insertion sort: stable, and allocates nothing for the few canvases there are.
  for (std::size_t i = 1; i < _sorted.size(); ++i)
    for (std::size_t j = i; j > 0 && _sorted[j - 1]->sortingOrder > _sorted[j]->sortingOrder; --j)
      std::swap(_sorted[j - 1], _sorted[j]);
  // Orders 10, 0, 10 have become 0, 10, 10, the tens as they were registered; the highest comes
  // last, so it is drawn on top and hit first.
  for (Canvas* canvas : _sorted) {
    _canvasesSeen.push_back({canvas, canvas->sortingOrder, canvas->referenceResolution});
    Affine2 frame;
    UiRect rect;
    canvas->RootLayout(frame, rect);
    Walk(canvas->GetSceneObject(), frame, rect, {}, -1);
  }
}

void UiModule::ResolveGroups() {
  // A group comes after the groups above it, so one pass down the list sees each parent first.
  _groupStates.resize(_groups.size());
  for (std::size_t i = 0; i < _groups.size(); ++i) {
    const Group& g = _groups[i];
    GroupState s = g.parent >= 0 ? _groupStates[std::size_t(g.parent)] : GroupState{};
    // An alpha of 0.5 inside one of 0.8 gives 0.4. The flags are joined with "and", so a group
    // cannot allow again what one above it refuses.
    s.alpha *= std::clamp(g.group->alpha, 0.0f, 1.0f);
    s.blocks = s.blocks && g.group->blocksRaycasts;
    s.interactable = s.interactable && g.group->interactable;
    _groupStates[i] = s;
  }
}

const UiModule::GroupState& UiModule::StateOf(const Element& e) const {
  static const GroupState NONE;
  return e.group >= 0 ? _groupStates[std::size_t(e.group)] : NONE;
}

const UiModule::Element* UiModule::Hit(Vector2 p) const {
  // Backwards, as what is drawn last lies on top.
  for (auto e = _elements.rbegin(); e != _elements.rend(); ++e) {
    if (!e->graphic->IsAlive() || !e->graphic->raycastTarget || !StateOf(*e).blocks) continue;
    Vector2 local;
    // The clip is in screen pixels but the rectangle is in the element's frame, so the point is
    // mapped back before the last check; where that mapping fails, the element is not hit.
    if (!Inside(e->clip, p) || !e->frame.Unapply(p, local) || !e->rect.Contains(local)) continue;
    return &*e;
  }
  return nullptr;
}

Selectable* UiModule::SelectableOf(const Element& e) const {
  if (!StateOf(e).interactable) return nullptr;
  for (Transform* t = &e.graphic->GetTransform(); t; t = t->Parent()) {
    // The nearest one settles it: if it refuses taps, those above are not tried. The canvas check
    // comes after, so a Selectable on the canvas object itself still counts.
    if (Selectable* s = t->GetSceneObject().GetComponent<Selectable>()) return s->AcceptsTaps() ? s : nullptr;
    if (t->GetSceneObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Graphic* UiModule::HitTest(Vector2 screenPoint) {
  EnsureLayout();
  const Element* e = Hit(screenPoint);
  return e ? e->graphic : nullptr;
}

Selectable* UiModule::SelectableAt(Vector2 screenPoint) {
  EnsureLayout();
  const Element* e = Hit(screenPoint);
  return e ? SelectableOf(*e) : nullptr;
}

void UiModule::PollInput() {
  const std::span<PointerEvent> events = Input::PointerEventsToRoute(_engine);
  if (events.empty() && !_gesture) return;
  EnsureLayout();
  for (PointerEvent& e : events) {
    switch (e.kind) {
      case PointerEvent::Kind::Press: {
        const Element* hit = Hit(e.position);
        if (!hit) break;
        e.handled = true;
        _gesture = true;
        Selectable* s = SelectableOf(*hit);
        // A graphic without a willing widget still takes the gesture, with nothing to click. The
        // handle lets the release find out whether the widget has gone in between.
        _pressed = s;
        if (s) s->SetPressed(true);
        break;
      }
      case PointerEvent::Kind::Move:
        e.handled = _gesture;
        break;
      case PointerEvent::Kind::Release: {
        if (!_gesture) break;
        e.handled = true;
        _gesture = false;
        Selectable* pressed = _pressed.Get();
        _pressed.Reset();
        if (!pressed) break;
        // The pressed state is undone wherever the release lands, and before Click, whose actions
        // may destroy the widget.
        pressed->SetPressed(false);
        const Element* hit = Hit(e.position);
        // SelectableOf asks again whether taps are accepted, so a widget disabled since the press
        // is not clicked.
        if (hit && SelectableOf(*hit) == pressed) {
          pressed->Click();
          // What the click did (a window opened or closed) decides where the next event lands.
          EnsureLayout();
        }
        break;
      }
    }
  }
}

const DrawList& UiModule::BuildDrawList() {
  EnsureLayout();
  _drawList.Clear();
  for (const Element& e : _elements) {
    if (!e.graphic->IsAlive()) continue;
    _drawList.SetClip(e.clip);
    e.graphic->Populate(_drawList, {e.frame, e.rect, StateOf(e).alpha});
  }
  // After the loop, so glyphs added while the graphics were populated reach the texture before the
  // list is returned.
  if (_atlas) _atlas->Flush();
  return _drawList;
}
