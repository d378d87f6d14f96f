/*
 * Supplies one reflected asset, one reflected component and a test engine that knows both by type.
 * Each type's Reflect ties a field name to a member, and between them the fields cover a list, an
 * enum, an integer, handles to objects and components, and a pointer to an asset.
 */
#pragma once
// The test types that the content fixtures (content_ok, content_broken) name, and a test engine
// whose content can name them.
#include <filesystem>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/content/resources.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

enum class PaletteKind { Warm, Cold };
RS_ENUM_NAMES(PaletteKind, {"Warm", PaletteKind::Warm}, {"Cold", PaletteKind::Cold})

class TestPalette : public Asset {
  RS_REFLECT(TestPalette, Asset)

 public:
  std::vector<Color> colors;
  PaletteKind kind = PaletteKind::Cold;
  Handle<SceneObject> crate;
  static void Reflect(TypeBuilder<TestPalette>& t) {
    t.Field("colors", &TestPalette::colors).Field("kind", &TestPalette::kind).Field("crate", &TestPalette::crate);
  }
};

class TestMarker : public Component {
  RS_REFLECT(TestMarker, Component)

 public:
  int hitPoints = 0;
  Handle<SceneObject> target;
  Handle<TestMarker> lidMarker;
  TestPalette* palette = nullptr;
  static void Reflect(TypeBuilder<TestMarker>& t) {
    t.Field("hitPoints", &TestMarker::hitPoints).Field("target", &TestMarker::target);
    t.Field("lidMarker", &TestMarker::lidMarker).Field("palette", &TestMarker::palette);
  }
};

class ContentEngine : public TestEngine {
 public:
  // The base class is built first, so Get() already has an engine when the body adds the types.
  // Content that names them can be loaded once this constructor has returned.
  explicit ContentEngine(std::filesystem::path contentDir) : TestEngine(std::move(contentDir)) {
    Get().GetResources().Types().Add<TestPalette, TestMarker>();
  }
};
