#pragma once
// The active ragdoll of a character: the bodies of its bones (rigid bodies with joints below this
// object) kept beside the animated skeleton. Four settings:
//  - mode: Disabled, purely animated (the bodies follow the bones kinematically); Active, the bodies run;
//  - state: Alive, muscles pull each body toward its animated pose; Dead, limp within the joint limits;
//  - pin weight (0..1): how strongly the muscles pull;
//  - mapping weight (0..1): what the bones show, the animation (0) or the bodies (1).
// While its bodies follow the animation far from anything that could meet them, they are parked:
// left where Bullet has them, asleep and meeting nothing, so that a crowd running across open ground
// costs Bullet nothing. A watch area finds what comes near; the bodies are placed again before
// anything can meet them, before any query, and whenever something reads or pushes them.
#include <memory>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

class PhysicsScene;
class WatchArea;
class btRigidBody;
class PairFilter;
struct PhysicsEntry;

enum class RagdollMode { Active, Disabled };
RS_ENUM_NAMES(RagdollMode, {"Active", RagdollMode::Active}, {"Disabled", RagdollMode::Disabled})
enum class RagdollState { Alive, Dead };
RS_ENUM_NAMES(RagdollState, {"Alive", RagdollState::Alive}, {"Dead", RagdollState::Dead})

// How a dead ragdoll's bodies come to rest. A body slower than the still speeds (metres and radians
// per second) counts as still: limbs lying on the ground tremble between their joint limits and the
// contacts. Once the fall is over (seconds after death), a still body keeps only part of its speed
// per step, so that the trembling dies down and the body sleeps.
struct RagdollSettling {
  static constexpr float STILL_SPEED = 1.0f;
  static constexpr float STILL_SPIN = 6.0f;
  static constexpr float FALL_TIME = 1.0f;
  static constexpr float KEEP = 0.9f;
};

class ActiveRagdoll : public Component, PhysicsStepListener, PoseStage {
  RS_REFLECT(ActiveRagdoll, Component)

 public:
  ActiveRagdoll();
  ~ActiveRagdoll() override;

  RagdollMode Mode() const { return _mode; }
  void SetMode(RagdollMode mode);
  RagdollState State() const { return _state; }
  void SetState(RagdollState state);
  float PinWeight() const { return _pinWeight; }
  void SetPinWeight(float weight);
  float MappingWeight() const { return _mappingWeight; }
  void SetMappingWeight(float weight);
  // Whether the bodies follow the animation kinematically: when disabled, and when alive, fully
  // pinned and not shown (the simulation would only reproduce the animation).
  bool FollowsAnimation() const;

  // The bone bodies, parents before children (the first is the hips).
  std::vector<RigidBody*> Bodies() const;
  // Whether its bodies are parked (see above).
  bool BodiesParked() const { return _parked; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<ActiveRagdoll>& t) {
    t.Field("mode", &ActiveRagdoll::_mode).Field("state", &ActiveRagdoll::_state);
    t.Field("pinWeight", &ActiveRagdoll::_pinWeight).Field("mappingWeight", &ActiveRagdoll::_mappingWeight);
  }

 private:
  friend class PairFilter;    // asks what its bodies would meet
  friend class PhysicsScene;  // brings parked bodies up to date before a query
  friend class RigidBody;     // and before a parked body is read
  // Two cache lines a bone: the passes over the bones each frame read most of it.
  struct alignas(64) Bone {
    RigidBody* body = nullptr;         // nullptr once it is gone (see LookUpBodies)
    Transform* transform = nullptr;    // the body's own object's: a live body vouches for it
    std::uint32_t writtenVersion = 0;  // the bone's version after our last write
    std::int16_t parent = -1;          // the bone whose transform is this one's parent, if any
    std::int16_t root = -1;            // for a bone whose parent is no bone: its entry in _rootParents
    bool fromParent = false;  // its animated world pose follows from its parent bone's (see AnimatedPoses)
    // What the bone showed of its body at our last write, and whether it still does this frame.
    bool shown = false;
    bool untouched = false;  // nobody wrote the bone between our last write and this frame's animation
    bool held = false;       // this frame: the body asleep, the bone given last frame's pose again
    bool settling = false;   // dead: the body's sleeping thresholds are set
    Vector3 animatedLocalPosition{0};
    Quaternion animatedLocalRotation{1, 0, 0, 0};
    Vector3 animatedPosition{0};  // world pose of the animation, the muscles' target
    Quaternion animatedRotation{1, 0, 0, 0};
    Vector3 animatedScale{1};
    Vector3 shownLocalPosition{0};
    Quaternion shownLocalRotation{1, 0, 0, 0};
  };

  // Each does nothing for a ragdoll destroyed in this frame: its bodies are gone or going, and it
  // is gone before the frame is drawn.
  void BeforePhysicsStep(float dt) override;
  void BeforeAnimation() override;
  void AfterAnimation() override;
  // The controller on the ragdoll's own object poses its bones.
  const Animator* PosedAnimator() const override;
  void EnsureBones();
  // The bones' bodies from their handles, again only after some object began to be destroyed.
  void LookUpBodies();
  // The animated world poses of the bones below a bone of theirs, worked out when first needed
  // after the animation (a dead ragdoll never needs them, and most frames step no physics).
  void AnimatedPoses();
  void PlaceFollowingBodies();
  // Each body where the animation has it; still: without a velocity from its move.
  void PlaceAtAnimation(bool still);
  // Parks the bodies or takes them back, as the watch area finds the character alone or not.
  void Watch();
  void Park();
  void Unpark();
  // Parked bodies placed where the animation has them now (once per animated pose).
  void BringUpToDate();
  bool BodiesWouldMeet(const PairFilter& filter, const PhysicsEntry& other) const;
  // What its bodies would meet has changed: the watch area looks afresh from the next step.
  void WatchAfresh();
  // The bodies taken back and the watch area gone, as they stop following the animation or are let go.
  void StopWatching();
  void ApplyMotion();  // every body kinematic or dynamic as the settings say
  void Release();
  void Drive(Bone& bone, RigidBody& body, float dt) const;
  bool Rests(const Bone& bone, const RigidBody& body) const;
  void Show(std::size_t index, const Vector3& position, const Quaternion& rotation);
  static void Settle(btRigidBody& body, bool fallen);

  RagdollMode _mode = RagdollMode::Active;
  RagdollState _state = RagdollState::Alive;
  float _pinWeight = 1;
  float _mappingWeight = 1;
  std::vector<Bone> _bones;
  std::vector<Handle<RigidBody>> _bodyHandles;  // beside _bones
  std::uint64_t _bodiesLookedUp = 0;            // Object::Destructions() then
  std::vector<Matrix4> _rootParents;  // for a bone whose parent is no bone: that parent's world pose when shown
  // The bones during one pass: the world pose a bone showed, if it showed its body's pose worked
  // out afresh.
  struct Passing {
    bool posed = false;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
  };
  std::vector<Passing> _passing;
  bool _bonesReady = false;
  bool _animatedPosesDue = false;  // AnimatedPoses has work left from the last animation
  bool _followingDue = true;       // bodies that follow the animation wait for its latest pose
  bool _motionApplied = false;  // every body in the world and switched to _appliedKinematic
  bool _appliedKinematic = false;
  float _deadFor = 0;  // seconds of simulation since the state turned dead
  std::unique_ptr<WatchArea> _watch;  // while the bodies follow the animation
  float _reach = 0;      // how far from the hips a body can reach, the bones' chains stretched out
  int _stepsAlone = 0;   // steps in a row with the watch area clear
  bool _parked = false;
  PhysicsScene* _parkedIn = nullptr;  // the world that brings its parked bodies up to date
};
