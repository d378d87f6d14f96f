/*
 * Builds the screen of the test advert from scene objects and keeps its countdown text up to date.
 * The constructor makes the whole tree and shows it, SetSecondsLeft changes the text as time runs,
 * and the destructor removes the tree. The object holds handles, so it copes with a tree that has
 * been destroyed before it.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"

namespace {
constexpr int OVER_EVERYTHING = 1000;

// Equal anchors give a widget of fixed size: the card is 860 by 860, placed 80 above the root's
// centre. Anchors from {0, 0} to {1, 1} with size zero fill the parent, as the close button's
// letter does.
SceneObject* Widget(const char* name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 pos) {
  SceneObject* o = SceneObject::Create(parent->GetEngine(), name, &parent->GetTransform());
  auto* r = o->AddComponent<RectTransform>();
  r->SetAnchors(anchorMin, anchorMax);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

Label* Text(SceneObject* o, const char* text, float size, Color color) {
  auto* l = o->AddComponent<Label>();
  l->text = text;
  l->fontSize = size;
  l->color = color;
  l->outlineColor = Color(0, 0, 0, 0.8f);
  l->outlineWidth = 5;
  return l;
}
}  // namespace

AdOverlay::AdOverlay(Engine& engine, void (*onClose)(void*), void* context) {
  SceneObject* root = SceneObject::Create(engine, "AdOverlay");
  root->DontDestroyOnLoad();
  // Kept inactive until the last widget is in place, so that the tree is never active half built.
  root->SetActive(false);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = OVER_EVERYTHING;
  auto* back = root->AddComponent<Picture>();
  back->color = Color::FromBytes(92, 36, 168);
  back->topColor = Color::FromBytes(255, 150, 220);
  SceneObject* card = Widget("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 860}, {0, 80});
  auto* cardPicture = card->AddComponent<Picture>();
  cardPicture->color = Color(1, 1, 1, 0.16f);
  cardPicture->cornerRadius = 80;
  Text(Widget("Title", card, {0.5f, 1}, {0.5f, 1}, {800, 160}, {0, -140}), "SUPER GAME", 120, Color::FromBytes(255, 214, 64));
  Text(Widget("Line", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {780, 260}, {0, -40}), "A rewarded video of the test ad network", 60,
       Color(1, 1, 1));
  _countdown = Text(Widget("Countdown", root, {0.5f, 0}, {0.5f, 0}, {900, 140}, {0, 300}), "", 80, Color(1, 1, 1));
  SceneObject* close = Widget("Close", root, {1, 1}, {1, 1}, {140, 140}, {-110, -110});
  auto* closeFace = close->AddComponent<Picture>();
  closeFace->color = Color(0, 0, 0, 0.55f);
  // Half of the button's side of 140, which rounds the square into a circle.
  closeFace->cornerRadius = 70;
  Text(Widget("X", close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 72, Color(1, 1, 1));
  auto* button = close->AddComponent<Button>();
  // Called without a null test, so onClose must be a real function, and context must stay valid as
  // long as the button can be clicked.
  button->AddClickAction([onClose, context] { onClose(context); });
  root->SetActive(true);
  _root = root;
}

AdOverlay::~AdOverlay() {
  if (SceneObject* root = _root.Get()) Destroy(root);
}

SceneObject* AdOverlay::Root() const { return _root.Get(); }

void AdOverlay::SetSecondsLeft(double seconds) {
  // Rounded up, so that 0.2 seconds left still reads as 1 and the reward text waits for zero: 4.3
  // gives 5, and -0.5 gives 0. The text is rebuilt only when this whole number changes.
  const int s = std::max(0, int(std::ceil(seconds)));
  if (s == _shown) return;
  _shown = s;
  if (Label* l = _countdown.Get()) l->text = s > 0 ? "Reward in " + std::to_string(s) + " s" : "Reward granted";
}
