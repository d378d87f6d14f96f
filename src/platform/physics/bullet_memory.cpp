// Bullet's memory comes from the block pool: its broadphase drops and makes tree nodes as bodies
// fall asleep and wake, and its arrays grow with a battle. Bullet frees without a size, so each
// block carries the size it was asked for ahead of what Bullet gets.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>

#include "platform/block_pool.h"

namespace {
constexpr std::size_t BULLET_HEADER = 16;

void* BulletAllocate(std::size_t size) {
  auto* block = static_cast<std::byte*>(BlockPool::Allocate(size + BULLET_HEADER));
  *reinterpret_cast<std::size_t*>(block) = size;
  return block + BULLET_HEADER;
}

void BulletFree(void* memory) {
  if (!memory) return;
  std::byte* block = static_cast<std::byte*>(memory) - BULLET_HEADER;
  BlockPool::Free(block, *reinterpret_cast<std::size_t*>(block) + BULLET_HEADER);
}

// Set before anything of Bullet is made: a block must go back to the allocator it came from.
[[maybe_unused]] const bool BULLET_MEMORY_POOLED = (btAlignedAllocSetCustom(BulletAllocate, BulletFree), true);
}  // namespace
