/*
 * Passes the engine module's steps, settings and listener calls on to the PhysicsScene it owns, so
 * that users of the public header need neither Bullet nor the scene's own declaration.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/physics_scene.h"

PhysicsWorld::PhysicsWorld(Engine& engine) : _scene(std::make_unique<PhysicsScene>(engine)) {}
// Defined here because the header only declares PhysicsScene, and the unique_ptr needs the whole
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { _scene->Step(dt); }
PhysicsStats PhysicsWorld::Stats() const { return _scene->Stats(); }

Vector3 PhysicsWorld::Gravity() const { return _scene->Gravity(); }
void PhysicsWorld::SetGravity(const Vector3& g) { _scene->SetGravity(g); }
int PhysicsWorld::SolverIterations() const { return _scene->SolverIterations(); }
void PhysicsWorld::SetSolverIterations(int iterations) { _scene->SetSolverIterations(iterations); }

// The queries are in physics_queries.cpp, beside the scene's other sources that look into Bullet's world.

void PhysicsWorld::AddStepListener(PhysicsStepListener* listener) { _scene->AddStepListener(listener); }
void PhysicsWorld::RemoveStepListener(PhysicsStepListener* listener) { _scene->RemoveStepListener(listener); }
