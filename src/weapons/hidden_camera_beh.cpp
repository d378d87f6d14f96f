/*
 * Init clones the rig, whose Awake stores it as the engine's session instance and keeps it across
 * scene loads. SetWeapon looks that instance up and passes the name on, doing nothing while there
 * is no rig. UpdateWeapon then swaps the copy at the pivot, marks it as a preview and moves its
 * renderers to a layer the camera draws.
 */
#include "weapons/hidden_camera_beh.h"

#include <bit>

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "weapons/weapon_model.h"
#include "weapons/weapon_placement.h"

HiddenCameraBeh* HiddenCameraBeh::Instance(Engine& engine) { return engine.Session<Handle<HiddenCameraBeh>>().Get(); }

void HiddenCameraBeh::Init(Engine& engine) {
  if (Instance(engine)) return;
  if (SceneObject* rig = engine.GetResources().LoadTemplate(TEMPLATE)) Instantiate(*rig);
}

void HiddenCameraBeh::SetWeapon(Engine& engine, const std::string& weaponName) {
  if (HiddenCameraBeh* rig = Instance(engine)) rig->UpdateWeapon(weaponName);
}

void HiddenCameraBeh::Awake() {
  GetEngine().Session<Handle<HiddenCameraBeh>>() = this;
  GetSceneObject().DontDestroyOnLoad();
}

WeaponModel* HiddenCameraBeh::ActiveWeapon() const { return _activeWeapon.Get(); }

void HiddenCameraBeh::UpdateWeapon(const std::string& weaponName) {
  Transform& grip = _pivot ? _pivot->GetTransform() : GetTransform();
  WeaponModel* weapon = WeaponPlacement::ReplaceWeapon(_activeWeapon, weaponName, grip, true);
  if (!weapon) return;
  weapon->SetPreviewOnly();
  // The shown copy goes on the first render layer the rig's camera draws, so that a camera drawing
  // only that layer sees the weapon and nothing of the level.
  const Camera* camera = GetSceneObject().GetComponentInChildren<Camera>(true);
  // An empty mask has no lowest set bit: the count below would give 32, which is no layer.
  if (!camera || camera->cullingMask == 0) return;
  // The lowest set bit is the layer number: a mask of 96 (bits 5 and 6) gives 5.
  const int layer = std::countr_zero(static_cast<unsigned>(camera->cullingMask));
  for (Renderer* renderer : weapon->GetSceneObject().GetComponentsInChildren<Renderer>(true)) renderer->renderLayer = layer;
}
