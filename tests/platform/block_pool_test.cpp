// The block pool: a dropped block serves the next request of its size class, and the physics
// world and routines draw on it so that steady play takes nothing new from the heap.
#include "platform/block_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "physics/physics_scene.h"
#include "platform/routine.h"
#include "support/test_engine.h"

namespace {
constexpr std::size_t MiB = std::size_t{1} << 20;
}  // namespace

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsClass) {
  struct Case {
    std::size_t size, sameClass;
  };
  // The sizes 16-byte classes and power-of-two classes begin and end with.
  for (const Case c : {Case{1, 16}, Case{17, 32}, Case{4081, 4096}, Case{4097, 8192}, Case{8193, 16384},
                       Case{16 * MiB - 1, 16 * MiB}}) {
    SCOPED_TRACE(c.size);
    void* block = BlockPool::Allocate(c.size);
    std::memset(block, 0xAB, c.size);
    BlockPool::Free(block, c.size);
    const std::size_t waiting = BlockPool::FreeBlocks(c.size);
    EXPECT_GE(waiting, 1u);
    EXPECT_EQ(BlockPool::Allocate(c.sameClass), block) << "the largest size of the class is served from it";
    EXPECT_EQ(BlockPool::FreeBlocks(c.size), waiting - 1);
    std::memset(block, 0xCD, c.sameClass);
    BlockPool::Free(block, c.sameClass);
  }
}

TEST(BlockPool, NeighbouringSizesKeepClassesOfTheirOwn) {
  // Small objects are not rounded up to a power of two: a 33-byte request gets no 64-byte block.
  void* small = BlockPool::Allocate(32);
  BlockPool::Free(small, 32);
  void* next = BlockPool::Allocate(33);
  EXPECT_NE(next, small);
  BlockPool::Free(next, 33);
  EXPECT_EQ(BlockPool::Allocate(32), small);
  BlockPool::Free(small, 32);
}

TEST(BlockPool, AClassGrowsBySlabsOfNeighbouringBlocks) {
  constexpr std::size_t SIZE = 3008;  // a class nothing else here uses: five blocks to a 16 KiB slab
  ASSERT_EQ(BlockPool::FreeBlocks(SIZE), 0u);
  const std::size_t made = BlockPool::MadeBlocks();
  auto* first = static_cast<std::byte*>(BlockPool::Allocate(SIZE));
  EXPECT_EQ(BlockPool::MadeBlocks(), made + 5);
  EXPECT_EQ(BlockPool::FreeBlocks(SIZE), 4u);
  auto* second = static_cast<std::byte*>(BlockPool::Allocate(SIZE));
  EXPECT_EQ(second, first + SIZE) << "side by side";
  std::memset(first, 0xAB, 2 * SIZE);
  BlockPool::Free(first, SIZE);
  BlockPool::Free(second, SIZE);
  EXPECT_EQ(BlockPool::FreeBlocks(SIZE), 5u);
}

TEST(BlockPool, BlocksPastTheLargestClassGoBackToTheHeap) {
  const std::size_t huge = 16 * MiB + 1;
  void* block = BlockPool::Allocate(huge);
  std::memset(block, 0xAB, huge);
  const std::size_t made = BlockPool::MadeBlocks();
  BlockPool::Free(block, huge);
  EXPECT_EQ(BlockPool::FreeBlocks(huge), 0u);
  EXPECT_EQ(BlockPool::MadeBlocks(), made) << "the pool does not count what it never keeps";
}

TEST(BlockPool, AContainerHoldsOneBlockAndGivesTheBuffersItOutgrewBack) {
  struct Entry {
    std::byte bytes[48];
  };
  using List = std::vector<Entry, BlockPool::Allocator<Entry>>;
  const std::size_t inUse = BlockPool::BlocksInUse();
  List list;
  for (int i = 0; i < 64; ++i) list.push_back({});  // buffers of 48, 96 ... 3072 bytes
  EXPECT_EQ(BlockPool::BlocksInUse(), inUse + 1) << "only the buffer it holds now";
  const Entry* buffer = list.data();
  list = List();
  EXPECT_EQ(BlockPool::BlocksInUse(), inUse);
  List next;
  next.reserve(64);
  EXPECT_EQ(next.data(), buffer) << "a freed buffer serves the next list of its size";
}

namespace {
Routine Blink(int frames, int* ended) {
  for (int f = 0; f < frames; ++f) co_await NextFrame{};
  ++*ended;
}

// Balls dropped onto the ground until they sleep, then thrown up again: the broadphase drops and
// makes tree nodes as bodies fall asleep and wake.
void ThrowAndSettle(TestEngine& engine, std::vector<RigidBody*>& balls) {
  for (RigidBody* b : balls) b->SetVelocity({0, 6, 0});
  engine.Advance(6);
  for (RigidBody* b : balls) ASSERT_TRUE(b->IsSleeping()) << b->GetSceneObject().Name();
}
}  // namespace

TEST(BlockPool, PhysicsAndRoutinesTakeNothingNewFromTheHeapOnceWarm) {
  TestEngine engine;
  const std::size_t before = BlockPool::MadeBlocks();
  MakeGround(engine.Get());
  std::vector<RigidBody*> balls;
  for (int i = 0; i < 12; ++i)
    balls.push_back(MakeBall(engine.Get(), "Ball " + std::to_string(i), Vector3(i * 1.5f - 9, 1 + i % 3, 0))->GetComponent<RigidBody>());
  engine.Step();
  EXPECT_GT(BlockPool::MadeBlocks(), before) << "Bullet's memory comes from the pool";

  auto* owner = SceneObject::Create(engine.Get(), "Holder")->AddComponent<Component>();
  int ended = 0;
  auto startRoutines = [&] {
    // Sixty-four routines waiting at once, each for a few frames.
    for (int r = 0; r < 64; ++r) owner->StartRoutine(Blink(1 + r % 8, &ended));
  };
  auto round = [&] {
    startRoutines();
    ThrowAndSettle(engine, balls);
  };
  const std::size_t inUse = BlockPool::BlocksInUse();
  startRoutines();
  EXPECT_GE(BlockPool::BlocksInUse(), inUse + 64) << "waiting routines hold their frames from the pool";
  ThrowAndSettle(engine, balls);
  EXPECT_EQ(ended, 64);
  const std::size_t warm = BlockPool::MadeBlocks();
  for (int i = 0; i < 3; ++i) round();
  EXPECT_EQ(ended, 4 * 64);
  EXPECT_EQ(BlockPool::MadeBlocks(), warm);
}
