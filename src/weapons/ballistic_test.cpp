/*
 * Launches a body towards a target and logs the values behind the shot. Fire splits the offset
 * into a level distance and a drop, asks Ballistics for the arc and falls back to a straight shot
 * when there is none.
 */
#include "weapons/ballistic_test.h"

#include <sstream>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "weapons/ballistics.h"

void BallisticTest::Start() { Fire(); }

void BallisticTest::Update() {
  if (Input::GetKeyDown(GetEngine(), KeyCode::S)) Fire();
}

void BallisticTest::Fire() {
  RigidBody* body = _body.Get();
  SceneObject* start = _startPoint.Get();
  SceneObject* target = _target.Get();
  if (!body || !start || !target) return;
  const Vector3 p = start->GetTransform().Position();
  const Vector3 to = target->GetTransform().Position() - p;
  Vector3 flat = to;
  // Positive when the target is lower: a target 2 units below the start gives h = 2.
  const float h = -flat.y;
  flat.y = 0;
  const float d = glm::length(flat);
  const float g = -Physics::Gravity(GetEngine()).y;
  std::ostringstream line;
  line << "d " << d << " h " << h << " g " << g;
  Vector3 velocity = Math::Normalized(to) * _speed;
  if (Ballistics::HasArc(g, h, d)) {
    const Ballistics::Solution s = Ballistics::Solve(_speed, g, h, d);
    line << " vMin " << s.minSpeed << " v " << s.speed << " D " << s.discriminant << " T " << s.flightTime << " cos "
         << s.cosAngle << " angle " << s.angle;
    const Vector3 dir = Math::Normalized(flat);
    velocity = (dir * std::cos(s.angle) + Math::Up * std::sin(s.angle)) * s.speed;
  } else {
    line << " straight";
  }
  Log::Info(line.str());
  // The body returns to the start point before each shot, so repeated shots can be compared.
  body->GetTransform().SetPosition(p);
  body->SetVelocity(velocity);
}
