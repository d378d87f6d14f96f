#pragma once
// A small CPU particle system: particles born in bursts or at a steady rate inside a sphere or a
// box, flying with a speed, a spread and gravity, growing or shrinking and changing colour over
// their life. Each particle is a camera-facing quad (or a streak along its velocity, for rain) in
// the renderer's material, so every system of one material draws in one instanced call. A system
// with a mesh draws that instead, turned to each particle's heading, its span beating with `flap`
// (wings: the mesh's X folds in and out), again one instanced call for all of them. The pool
// is made when the system wakes and never grows: a running system allocates nothing.
//
// Bursts fire when the system is enabled (so an effect object switched on again replays them);
// `followCamera` keeps the emitter volume around the main camera, for weather that is everywhere: the
// object's local position and rotation are then taken in the camera's heading (its turn about the
// vertical), so a volume placed above and ahead of the view stays above and ahead of it.
#include <random>

#include "platform/render/renderer.h"

class ParticleSystem : public Renderer {
  RS_REFLECT(ParticleSystem, Renderer)

 public:
  int maxParticles = 64;
  int burst = 0;          // particles born when enabled
  float rate = 0;         // particles born per second while enabled
  Vector2 lifetime{0.5f, 1.0f};  // seconds, drawn between the two
  Vector2 speed{1, 2};           // metres per second, drawn between the two
  float spread = 180;     // degrees off the emitter's forward a particle may leave at (180: anywhere)
  Vector3 boxSize{0};     // born inside this box (local), or else inside the sphere
  float radius = 0;
  float startSize = 0.1f, endSize = 0.1f;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float gravity = 0;      // times the world's downward 9.81
  float drag = 0;         // share of the speed lost per second
  float wander = 0;       // random steering (metres per second squared): fireflies, butterflies
  float stretch = 0;      // streak length per metre per second of speed (rain); 0: a square
  bool followCamera = false;
  Mesh* sharedMesh = nullptr;  // drawn for each particle instead of a quad, `size` metres to its unit
  float flap = 0;              // wing beats per second of a mesh particle (0: still)

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void CollectParts(std::vector<Part>& out) const override;

  // Births `count` particles now (as many as the pool has room for).
  void Emit(int count);
  int AliveCount() const { return _alive; }

  static void Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("maxParticles", &ParticleSystem::maxParticles).Field("burst", &ParticleSystem::burst);
    t.Field("rate", &ParticleSystem::rate).Field("lifetime", &ParticleSystem::lifetime).Field("speed", &ParticleSystem::speed);
    t.Field("spread", &ParticleSystem::spread).Field("boxSize", &ParticleSystem::boxSize).Field("radius", &ParticleSystem::radius);
    t.Field("startSize", &ParticleSystem::startSize).Field("endSize", &ParticleSystem::endSize);
    t.Field("startColor", &ParticleSystem::startColor).Field("endColor", &ParticleSystem::endColor);
    t.Field("gravity", &ParticleSystem::gravity).Field("drag", &ParticleSystem::drag).Field("wander", &ParticleSystem::wander);
    t.Field("stretch", &ParticleSystem::stretch).Field("followCamera", &ParticleSystem::followCamera);
    t.Field("sharedMesh", &ParticleSystem::sharedMesh).Field("flap", &ParticleSystem::flap);
  }

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float life;
  };
  struct Frame {
    Vector3 origin;
    Quaternion rotation;
  };
  // Where the emitter volume stands and how it is turned this frame.
  Frame EmitterFrame() const;
  bool Shown() const;
  float Draw(float low, float high);
  // A particle's mesh at its place, turned to where it flies, its span at this moment of its beat.
  Matrix4 MeshPose(const Particle& p, float size) const;

  std::vector<Particle> _pool;
  int _alive = 0;
  float _owed = 0;  // fraction of a particle owed to the steady rate
  std::minstd_rand _random;
};
