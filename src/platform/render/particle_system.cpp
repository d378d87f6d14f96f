/*
 * Simulates small particles on the CPU and hands them to the renderer as quads or meshes. The
 * first `_alive` entries of a pool sized in Awake are the living ones: Emit appends to them,
 * Update ages, moves and removes them, and CollectParts turns them into parts to draw. Positions
 * and velocities are in world space, so particles already born do not follow the emitter when it
 * moves.
 */
#include "platform/render/particle_system.h"

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene_object.h"

namespace {
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::Awake() {
  // The pool's size is the ceiling on living particles, since Emit stops when it is full; a
  // negative maximum leaves it empty.
  _pool.resize(std::size_t(std::clamp(maxParticles, 0, 4096)));
  _random.seed(Id().index);
}

// Particles only show: with no renderer to draw them (a headless run without pictures) they are
// neither born nor moved.
bool ParticleSystem::Shown() const { return SceneRenderer::Of(GetEngine()) != nullptr; }

// Enabling starts afresh: particles left from before are dropped, along with any fraction of a
// birth still owed.
void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  _alive = 0;
  _owed = 0;
  if (burst > 0 && Shown()) Emit(burst);
}

// Takes its ends in either order, because the distribution needs the lower one first and authored
// ranges may be reversed.
float ParticleSystem::Draw(float low, float high) { return std::uniform_real_distribution<float>(std::min(low, high), std::max(low, high))(_random); }

ParticleSystem::Frame ParticleSystem::EmitterFrame() const {
  const Transform& t = GetTransform();
  if (followCamera)
    if (const Camera* main = Camera::Main(GetEngine())) {
      const Transform& view = main->GetTransform();
      const Vector3 ahead = view.Forward();
      // Only the camera's heading counts, so looking up or down does not tilt the emitter. A local
      // position of (0, 5, 10) stays 5 above the camera and 10 ahead of it on the level. Looking
      // straight up or down leaves no heading, and 0 is used.
      const float yaw = (ahead.x == 0 && ahead.z == 0) ? 0.0f : std::atan2(ahead.x, ahead.z) * Math::Rad2Deg;
      const Quaternion heading = Math::AngleAxis(yaw, Math::Up);
      return {view.Position() + heading * t.LocalPosition(), heading * t.LocalRotation()};
    }
  return {t.Position(), t.Rotation()};
}

void ParticleSystem::Emit(int count) {
  const Frame frame = EmitterFrame();
  for (int n = 0; n < count && std::size_t(_alive) < _pool.size(); ++n) {
    Vector3 local(0);
    // A box takes precedence over the radius. In the ball, the cube root stops particles crowding
    // the centre: a draw of 0.125 lands at half the radius, within which lies an eighth of the
    // volume.
    if (boxSize != Vector3(0)) local = Vector3(Draw(-0.5f, 0.5f), Draw(-0.5f, 0.5f), Draw(-0.5f, 0.5f)) * boxSize;
    else if (radius > 0) local = Math::Normalized(Vector3(Draw(-1, 1), Draw(-1, 1), Draw(-1, 1))) * radius * std::cbrt(Draw(0, 1));
    // A direction within `spread` degrees of the forward: a cone, up to every direction.
    const float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * Math::Deg2Rad);
    // An even draw of z covers the cone's cap evenly. A spread of 0 gives z = 1, straight ahead;
    // 90 gives half a sphere. The max guards the root against rounding below zero.
    const float z = Draw(cosMax, 1), a = Draw(0, 2 * Math::PI), r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 direction = frame.rotation * Vector3(r * std::cos(a), r * std::sin(a), z);
    // The floor on the life keeps CollectParts from dividing by zero.
    _pool[std::size_t(_alive++)] = {frame.origin + frame.rotation * local, direction * Draw(speed.x, speed.y), 0, std::max(Draw(lifetime.x, lifetime.y), 1e-3f)};
  }
}

void ParticleSystem::Update() {
  if (!Shown()) return;
  const float dt = GetEngine().GetClock().deltaTime;
  if (rate > 0) {
    // Whole particles are born and the fraction carries over, so the rate holds at any frame rate:
    // 50 a second at 0.016 s owes 0.8 and bears none, then 1.6 and bears one, keeping 0.6. Births
    // that a full pool turns away are not owed again.
    _owed += rate * dt;
    const int born = int(_owed);
    _owed -= float(born);
    Emit(born);
  }
  const Vector3 fall(0, -9.81f * gravity, 0);
  // Stops at 0, or a long frame with strong drag would turn the velocity round: drag 20 over 0.1 s
  // would give -1.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (int i = 0; i < _alive;) {
    Particle& p = _pool[std::size_t(i)];
    p.age += dt;
    if (p.age >= p.life) {
      p = _pool[std::size_t(--_alive)];  // the last one takes its place
      // `i` stays put, so the particle just moved into this slot gets its own step this frame.
      continue;
    }
    if (wander > 0) p.velocity += Vector3(Draw(-1, 1), Draw(-1, 1), Draw(-1, 1)) * wander * dt;
    p.velocity = (p.velocity + fall * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
}

Matrix4 ParticleSystem::MeshPose(const Particle& p, float size) const {
  const float yaw = (p.velocity.x == 0 && p.velocity.z == 0) ? 0.0f : std::atan2(p.velocity.x, p.velocity.z) * Math::Rad2Deg;
  float span = 1;
  if (flap > 0) {
    // Each particle beats out of step with the others: its drawn life length sets its phase.
    const float phase = p.life * 7.31f;
    // The width swings between 0.15 and 1 of the size, `flap` times a second, and never closes to
    // nothing.
    span = 0.15f + 0.85f * std::abs(std::cos(Math::PI * flap * p.age + phase));
  }
  return glm::translate(Matrix4(1), p.position) * glm::mat4_cast(Math::AngleAxis(yaw, Math::Up)) *
         glm::scale(Matrix4(1), Vector3(size * span, size, size));
}

void ParticleSystem::CollectParts(std::vector<Part>& out) const {
  const Camera* camera = Camera::Main(GetEngine());
  if (!camera || _alive == 0) return;
  const Transform& view = camera->GetTransform();
  const Vector3 right = view.Right(), up = view.Up(), forward = view.Forward();
  for (int i = 0; i < _alive; ++i) {
    const Particle& p = _pool[std::size_t(i)];
    // Runs from 0 at birth towards 1 at death, and blends both size and colour.
    const float t = p.age / p.life;
    const float size = startSize + (endSize - startSize) * t;
    if (sharedMesh) {
      out.push_back({PrimitiveType::Box, sharedMesh, MeshPose(p, size), Mix(startColor, endColor, t)});
      continue;
    }
    Vector3 x = right * size, y = up * size;
    if (stretch > 0) {
      // A streak along the velocity as seen on screen, as wide as the particle.
      const Vector3 along = p.velocity - forward * glm::dot(p.velocity, forward);
      const float length = glm::length(along);
      // A particle flying straight at or away from the camera shows no direction, so it stays a
      // plain square.
      if (length > 1e-4f) {
        // Size 0.1, screen speed 5 and stretch 0.02 make a streak 0.2 long and 0.1 wide.
        y = along / length * (size + length * stretch);
        x = Math::Normalized(glm::cross(y, forward)) * size;
      }
    }
    // The quad faces -Z: its normal points back at the camera.
    Matrix4 m(Vector4(x, 0), Vector4(y, 0), Vector4(forward * size, 0), Vector4(p.position, 1));
    out.push_back({PrimitiveType::Quad, nullptr, m, Mix(startColor, endColor, t)});
  }
}
