#pragma once
// Turns the window's SDL events into the engine's: pointer and keys into Input, size changes into
// the screen size, focus into application pause and resume: the game stands still while its window
// is out of focus or minimised.
union SDL_Event;

class Engine;

class SdlEvents {
 public:
  enum class Action { None, Quit, Screenshot };

  explicit SdlEvents(Engine& engine) : _engine(engine) {}
  // `windowWidth` and `windowHeight` are the window's size in the units of its events.
  Action Handle(const SDL_Event& event, int windowWidth, int windowHeight);

 private:
  void SetPaused(bool paused);
  Engine& _engine;
  bool _paused = false;
};
