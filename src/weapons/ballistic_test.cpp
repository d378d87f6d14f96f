#include "weapons/ballistic_test.h"

#include <sstream>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "weapons/ballistics.h"

RS_REGISTER(BallisticTest)

void BallisticTest::Start() { Fire(); }

void BallisticTest::Update() {
  if (Input::GetKeyDown(KeyCode::S)) Fire();
}

void BallisticTest::Fire() {
  RigidBody* body = _body.Get();
  SceneObject* start = _startPoint.Get();
  SceneObject* target = _target.Get();
  if (!body || !start || !target) return;
  const Vector3 p = start->GetTransform().Position();
  Vector3 flat = target->GetTransform().Position() - p;
  const float h = -flat.y;
  flat.y = 0;
  const float d = glm::length(flat);
  const float g = -Physics::Gravity().y;
  const Ballistics::Solution s = Ballistics::Solve(_speed, g, h, d);
  std::ostringstream line;
  line << "d " << d << " h " << h << " g " << g << " vMin " << s.minSpeed << " v " << s.speed << " D " << s.discriminant
       << " T " << s.flightTime << " cos " << s.cosAngle << " angle " << s.angle;
  Log::Info(line.str());
  const Vector3 dir = Math::Normalized(flat);
  const Vector3 velocity = (dir * std::cos(s.angle) + Math::Up * std::sin(s.angle)) * s.speed;
  body->GetTransform().SetPosition(p);
  body->SetVelocity(velocity);
}
