#pragma once
// Bullet's solver grows its scratch arrays as the islands it solves grow, which in a battle means
// heap allocations in the middle of play (a hit wakes a ragdoll, a fall makes contacts). They are
// sized before each step for the most the world can ask of a step: a solver body for every
// simulated body and one for a body it may touch, four points (each with its friction) for every
// contact manifold (or three for every simulated body, lying on the ground against two others,
// when that is more), nine rows for every joint in the solver. Sizes grow by half again when a
// larger world needs more, so that a growing world reserves now and then, not every step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

class ConstraintSolver final : public btSequentialImpulseConstraintSolver {
 public:
  void Reserve(int simulated, int manifolds, int joints, int objects) {
    auto atLeast = [](auto& array, int n) {
      if (array.capacity() < n) array.reserve(n + n / 2);
    };
    const int points = 4 * std::max(manifolds, 3 * simulated);
    atLeast(m_tmpSolverBodyPool, 2 * simulated + 1);
    atLeast(m_kinematicBodyUniqueIdToSolverBodyTable, objects);
    atLeast(m_tmpSolverContactConstraintPool, points);
    atLeast(m_orderTmpConstraintPool, points);
    atLeast(m_tmpSolverContactFrictionConstraintPool, points);
    atLeast(m_orderFrictionConstraintPool, points);
    atLeast(m_tmpSolverNonContactConstraintPool, 9 * joints);
    atLeast(m_orderNonContactConstraintPool, 9 * joints);
    atLeast(m_tmpConstraintSizesPool, joints);
  }
};
