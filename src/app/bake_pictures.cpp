/*
 * Renders weapons one after another off screen and saves each one's pictures as PNG files.
 * RunBakePictures starts an engine without a window, borrows the preview rig's camera and points
 * it at an oversized render texture, then loops over the catalogue. For each weapon the rig shows
 * the model, Frame fits the camera to it, one engine step draws it, and the pixels read back are
 * split into three pictures that Write stores. The order matters: the camera must be placed before
 * the step, and the step must come before the reading. A weapon that fails is counted and the loop
 * goes on, while a failed setup ends the run at once.
 */
#include "app/bake_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/game_layers.h"
#include "app/weapon_pictures.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/texture.h"
#include "progression/game_data_manager.h"
#include "weapons/hidden_camera_beh.h"
#include "weapons/preview_stage.h"
#include "weapons/shape_points.h"
#include "weapons/weapon_model.h"
#include "platform/quoted.h"

namespace fs = std::filesystem;

namespace {
constexpr int PICTURE_SIZE = 256;
constexpr int OVERSAMPLE = 2;
constexpr float FRAME_MARGIN = 1.18f;  // room around the weapon, for the outline too
constexpr float FRAME_TIME = 1.0f / 60;

// Every catalogue weapon once: the store pages in order, then the special weapons.
std::vector<const WeaponConfig*> Catalogue(const GameDataManager& data) {
  // Compares pointers, so a weapon listed on several pages keeps its first place and is baked
  // once. Null pages and null entries are skipped.
  std::vector<const WeaponConfig*> all;
  auto add = [&](const WeaponConfig* w) {
    if (w && std::find(all.begin(), all.end(), w) == all.end()) all.push_back(w);
  };
  for (const StorePageConfig* page : data.StorePages)
    if (page)
      for (const WeaponConfig* w : page->Weapons()) add(w);
  if (data.SpecialWeaponConfig)
    for (const WeaponConfig* w : data.SpecialWeaponConfig->Weapons()) add(w);
  return all;
}

// Moves the camera back along its view so that every part of the weapon fits the picture.
void Frame(Camera& camera, SceneObject& weapon) {
  // Leaves the camera where it was when the weapon has no points. The camera's rotation is never
  // changed, only its position and clip planes.
  const std::vector<Vector3> corners = ShapePoints::Of(weapon);
  if (corners.empty()) return;
  Transform& t = camera.GetTransform();
  const Vector3 right = t.Right(), up = t.Up(), forward = t.Forward();
  // Starts inside out, so the first corner sets both bounds.
  Vector3 low(1e9f), high(-1e9f);
  for (const Vector3& c : corners) {
    // Measures the corner along the camera's own axes, so the box is tight for this view and not
    // for the world's axes.
    const Vector3 v(glm::dot(c, right), glm::dot(c, up), glm::dot(c, forward));
    low = glm::min(low, v), high = glm::max(high, v);
  }
  const Vector3 mid = (low + high) * 0.5f;
  const Vector3 centre = right * mid.x + up * mid.y + forward * mid.z;
  const float tanY = std::tan(camera.fieldOfView * 0.5f * Math::Deg2Rad), tanX = tanY * camera.Aspect();
  float distance = 0;
  for (const Vector3& c : corners) {
    const Vector3 d = c - centre;
    const float depth = glm::dot(d, forward);
    // A corner is in view when its sideways offset is at most (distance + depth) * tan, which
    // gives distance >= offset / tan - depth. With offset 1, tan 0.5 and depth -0.2 (nearer the
    // camera) that is 2.2, and the margin makes it about 2.6.
    distance = std::max({distance, std::abs(glm::dot(d, right)) / tanX - depth, std::abs(glm::dot(d, up)) / tanY - depth});
  }
  distance *= FRAME_MARGIN;
  const float depthHalf = (high.z - low.z) * 0.5f;
  t.SetPosition(centre - forward * distance);
  // Half the way to the nearest corner, but never zero or negative. Distance 2.6 and half depth
  // 0.5 give a near plane of 1.05 and a far plane of 4.6.
  camera.nearClipPlane = std::max(0.005f, (distance - depthHalf) * 0.5f);
  camera.farClipPlane = distance + depthHalf * 2 + 1;
}

void AddLight(Engine& engine, Vector3 shiningToward, float intensity) {
  SceneObject* o = SceneObject::Create(engine, "BakeLight");
  o->GetTransform().SetForward(glm::normalize(shiningToward));
  o->AddComponent<Light>()->intensity = intensity;
}

void Progress(std::size_t done, std::size_t total, const std::string& name) {
  constexpr int WIDTH = 24;
  // Multiplies before dividing, since whole numbers would lose the fraction: 6 of 48 fills 3 of 24
  // marks. An empty catalogue shows a full bar instead of dividing by zero.
  const int filled = total ? int(done * WIDTH / total) : WIDTH;
  std::printf("bake-pictures [%s%s] %zu/%zu %s\n", std::string(std::size_t(filled), '#').c_str(),
              std::string(std::size_t(WIDTH - filled), '.').c_str(), done, total, name.c_str());
  std::fflush(stdout);
}

bool Write(const Image& picture, const fs::path& dir, const std::string& name, const std::string& weapon, const char* field) {
  if (name.empty()) {
    Log::Error("WeaponConfig " + Quoted(weapon) + " names no picture in " + field + "; nothing written for it");
    return false;
  }
  // The name becomes a file directly in the folder, so one holding path parts is refused.
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    Log::Error("WeaponConfig " + Quoted(weapon) + ", " + field + ": " + Quoted(name) + " is not a picture name");
    return false;
  }
  if (picture.WritePng(dir / (name + ".png"))) return true;
  Log::Error("Could not write " + (dir / (name + ".png")).string());
  return false;
}
}  // namespace

int RunBakePictures(const Options& options) {
  EngineSettings settings;
  settings.contentDir = options.contentDir;
  Engine engine(settings);
  RegisterGameLayers(engine);
  const std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine);
  if (!renderer) {
    Log::Error("bake-pictures needs offscreen rendering (Mesa EGL surfaceless), and there is none");
    return 1;
  }
  const GameDataManager& data = *GameDataManager::Instance(engine);
  HiddenCameraBeh::Init(engine);
  HiddenCameraBeh* rig = HiddenCameraBeh::Instance(engine);
  Camera* camera = rig ? rig->GetSceneObject().GetComponentInChildren<Camera>(true) : nullptr;
  if (!camera) {
    Log::Error(std::string("bake-pictures: the template \"") + HiddenCameraBeh::TEMPLATE + "\" has no preview camera");
    return 1;
  }
  // The pictures show each weapon still, framed tight, as the rig places it.
  if (PreviewStage* stage = rig->GetSceneObject().GetComponent<PreviewStage>()) stage->SetEnabled(false);
  RenderTexture target(PICTURE_SIZE * OVERSAMPLE, PICTURE_SIZE * OVERSAMPLE);
  camera->SetTargetTexture(&target);
  camera->drawOnlyWhileShown = false;  // no window shows the baking picture
  camera->backgroundColor = Color(0, 0, 0, 0);
  camera->clearFlags = CameraClearFlags::SolidColor;
  AddLight(engine, {0.4f, -0.6f, 1}, 0.85f);
  AddLight(engine, {-0.7f, 0.3f, 0.6f}, 0.35f);

  const fs::path dir = engine.GetResources().ContentDir() / "pictures" / "weapons";
  std::error_code ec;
  // A folder that already exists is no error here, so a bake can be repeated over earlier
  // pictures.
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("Could not make the folder " + dir.string() + ": " + ec.message());
    return 1;
  }
  const std::vector<const WeaponConfig*> weapons = Catalogue(data);
  int failures = 0;
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const WeaponConfig& w = *weapons[i];
    Progress(i, weapons.size(), w.Name());
    rig->UpdateWeapon(w.Name());
    WeaponModel* shown = rig->ActiveWeapon();
    if (!shown) {
      ++failures;
      continue;
    }
    Frame(*camera, shown->GetSceneObject());
    engine.Step(FRAME_TIME);
    const WeaponPictures pictures = WeaponPictures::From(renderer->ReadTexture(target), OVERSAMPLE);
    // Each picture is written even when another of the weapon's fails.
    const bool unlocked = Write(pictures.unlocked, dir, w.GetSprite(false), w.Name(), "_unLockedSprite");
    const bool locked = Write(pictures.locked, dir, w.GetSprite(true), w.Name(), "_lockedSprite");
    const bool outline = Write(pictures.outline, dir, w.NextUnlockWeaponSpriteConture(), w.Name(), "nextUnlockWeaponSpriteConture");
    if (!unlocked || !locked || !outline) ++failures;
  }
  Progress(weapons.size(), weapons.size(), failures ? "with errors" : "done");
  // Counts only weapons with all three pictures written: 10 weapons with 1 failure print 9 and 27.
  std::printf("bake-pictures: %zu weapons, %zu pictures in %s\n", weapons.size() - std::size_t(failures),
              (weapons.size() - std::size_t(failures)) * 3, dir.string().c_str());
  return failures ? 1 : 0;
}
