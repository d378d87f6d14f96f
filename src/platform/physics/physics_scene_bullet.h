#pragma once
// The Bullet side of the physics scene, for the scene's own sources: Bullet's world with the
// layer's pair filter, pair cache, narrow phase and solver in place of Bullet's own.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_world.h"
#include "platform/physics/constraint_solver.h"
#include "platform/physics/narrow_phase.h"
#include "platform/physics/pair_cache.h"
#include "platform/physics/pair_filter.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"

struct PhysicsScene::Bullet {
  Bullet(ContactTracker& contacts, Resources& resources) : dispatcher(&config, contacts), filter(resources) {
    pairs.setOverlapFilterCallback(&filter);
    // With Bullet's default of no reach, only a 5 cm margin, a running character's bones were moved
    // in the tree (and their pairs looked for) at every step.
    broadphase.m_prediction = BROADPHASE_REACH;
  }

  btDefaultCollisionConfiguration config;
  NarrowPhase dispatcher;
  PairFilter filter;
  PairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCompoundShape shapeless{false};  // the shape of every body without colliders
  ConstraintSolver solver;
  BulletWorld world{&dispatcher, &broadphase, &solver, &config};
};
