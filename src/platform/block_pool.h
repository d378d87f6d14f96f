#pragma once
// Memory for what a running game makes and drops again and again: coroutine frames, the physics
// engine's tree nodes and arrays, and the physics world's lists of pairs. A dropped block waits in
// the list of its size class for the next request of that class, so steady play does not go to
// the heap at all; a class grows by a slab of blocks at a time. Blocks past the largest class go
// to the heap and back each time. Pooled blocks are kept until the program ends: what stays is
// the most a class ever held at once.
//
// Blocks are 16-byte aligned. Any thread may allocate and free.
#include <cstddef>

namespace BlockPool {
void* Allocate(std::size_t size);
// `size` is the size the block was asked for with.
void Free(void* block, std::size_t size) noexcept;

// Blocks of `size` held for reuse now, blocks the pool has made so far and blocks handed out and
// not yet freed (of every pooled class).
std::size_t FreeBlocks(std::size_t size);
std::size_t MadeBlocks();
std::size_t BlocksInUse();

// For a standard container whose buffer grows and shrinks with play (the physics world's lists of
// pairs): a buffer it outgrew serves the next container that grows to that size.
template <class T>
struct Allocator {
  static_assert(alignof(T) <= 16, "blocks are 16-byte aligned");
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};
}  // namespace BlockPool
