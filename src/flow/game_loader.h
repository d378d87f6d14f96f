#pragma once
// The splash of the start-up scene: fades in, holds, then starts the game once.
#include "core/content_ranges.h"
#include "platform/component.h"
#include "platform/ui/canvas_group.h"

class GameLoader : public Component {
  RS_REFLECT(GameLoader, Component)

 public:
  // The scene the game starts from; a GameLoader in it starts the game.
  static constexpr const char* STARTUP_SCENE = "scenes/Startup";

  void Awake() override;
  void Start() override;
  void InitAll();

  static void Reflect(TypeBuilder<GameLoader>& t) {
    t.Field("_animationDuration", &GameLoader::_animationDuration, ContentRanges::SPLASH_SECONDS)
        .Field("_fixImageDuration", &GameLoader::_fixImageDuration, ContentRanges::SPLASH_SECONDS);
  }

 private:
  float _animationDuration = 0.5f;
  float _fixImageDuration = 0.3f;
  Handle<CanvasGroup> _canvasGroup;
};
