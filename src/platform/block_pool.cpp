#include "platform/block_pool.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {
// Up to 4 KiB every multiple of 16 bytes is a class of its own, so that pooled objects lie as
// close together as the heap would put them; past that, powers of two up to 16 MiB.
constexpr std::size_t GRAIN = 16;
constexpr std::size_t FINE_LIMIT = 4096;
constexpr int FINE_CLASSES = FINE_LIMIT / GRAIN;
constexpr int LARGEST_BITS = 24;
constexpr int FINE_BITS = std::bit_width(FINE_LIMIT);  // the first power-of-two class: 2 * FINE_LIMIT
constexpr int CLASSES = FINE_CLASSES + LARGEST_BITS - FINE_BITS + 1;
// A class's blocks come from the heap this many bytes at a time (one block, past this size).
constexpr std::size_t SLAB_BYTES = 16 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;
  FreeBlock* free[CLASSES] = {};
  std::size_t freeCount[CLASSES] = {};
  std::size_t madeBlocks = 0;
  std::size_t inUse = 0;
};

Pool& ThePool() {
  // Never destroyed: blocks may still be freed by objects destroyed at exit.
  static Pool* pool = new Pool;
  return *pool;
}

// The size class of `size`, or -1 past the largest.
int ClassOf(std::size_t size) {
  if (size <= FINE_LIMIT) return size == 0 ? 0 : static_cast<int>((size - 1) / GRAIN);
  const int bits = std::bit_width(size - 1);
  return bits > LARGEST_BITS ? -1 : FINE_CLASSES + bits - FINE_BITS;
}

std::size_t ClassSize(int c) {
  return c < FINE_CLASSES ? (c + 1) * GRAIN : std::size_t{1} << (c - FINE_CLASSES + FINE_BITS);
}

void* FromHeap(std::size_t bytes) {
  void* p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace BlockPool {
void* Allocate(std::size_t size) {
  const int c = ClassOf(size);
  if (c < 0) return FromHeap(size);
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  if (FreeBlock* b = pool.free[c]) {
    pool.free[c] = b->next;
    --pool.freeCount[c];
    ++pool.inUse;
    return b;
  }
  // A slab of the class's blocks at once: growth reaches the heap a slab at a time, and the blocks
  // of a class lie side by side.
  const std::size_t bytes = ClassSize(c), count = std::max<std::size_t>(1, SLAB_BYTES / bytes);
  auto* slab = static_cast<std::byte*>(FromHeap(bytes * count));
  for (std::size_t i = count; i-- > 1;) pool.free[c] = new (slab + i * bytes) FreeBlock{pool.free[c]};
  pool.freeCount[c] += count - 1;
  pool.madeBlocks += count;
  ++pool.inUse;
  return slab;
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const int c = ClassOf(size);
  if (c < 0) {
    std::free(block);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  --pool.inUse;
  pool.free[c] = new (block) FreeBlock{pool.free[c]};
  ++pool.freeCount[c];
}

std::size_t FreeBlocks(std::size_t size) {
  const int c = ClassOf(size);
  if (c < 0) return 0;
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.freeCount[c];
}

std::size_t MadeBlocks() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.madeBlocks;
}

std::size_t BlocksInUse() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.inUse;
}
}  // namespace BlockPool
