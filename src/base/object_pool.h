#pragma once
// Shared objects made from blocks kept for reuse. Nearly every late-bound call
// on a range returns a new range, border or font object, and every point passed
// to the drawing host is a new array, that the caller drops a moment later, so
// the same few blocks serve a whole walk of a sheet instead of a trip through the
// heap for every call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace tabulo::base {

// Blocks up to this many bytes are kept; larger ones come from the heap.
inline constexpr std::size_t kMaxPooledBlock = 128;

namespace pool_detail {

struct Node {
  Node* next;
};

// Plain data with no dynamic initialisation, so that the inline paths below
// reach it directly and it can still be reached while the thread ends.
struct Kept {
  static constexpr std::size_t kSizes = kMaxPooledBlock / 16;  // a list per 16 bytes
  Node* head[kSizes] = {};
  // Blocks each list may still keep: 0 until the thread's drain is set up and
  // again once the thread ends, so the inline path only tests this.
  std::uint32_t room[kSizes] = {};
};
extern thread_local constinit Kept tKept;

void* TakeFromHeap(std::size_t size);
void GiveSlow(void* block, std::size_t size) noexcept;

}  // namespace pool_detail

// A block of `size` bytes (a multiple of 16, at most kMaxPooledBlock): one this
// thread kept, else a new one.
inline void* TakeBlock(std::size_t size) {
  pool_detail::Kept& kept = pool_detail::tKept;
  const std::size_t i = size / 16 - 1;
  if (pool_detail::Node* node = kept.head[i]) {
    kept.head[i] = node->next;
    ++kept.room[i];
    return node;
  }
  return pool_detail::TakeFromHeap(size);
}

// Keeps a block from TakeBlock(size) for this thread (a bounded number of them,
// given back to the heap when the thread ends), or frees it.
inline void GiveBlock(void* block, std::size_t size) noexcept {
  pool_detail::Kept& kept = pool_detail::tKept;
  const std::size_t i = size / 16 - 1;
  if (kept.room[i] == 0) return pool_detail::GiveSlow(block, size);
  kept.head[i] = ::new (block) pool_detail::Node{kept.head[i]};
  --kept.room[i];
}

// An allocator over the kept blocks for single objects, others from the heap.
template <class T>
struct PoolAllocator {
  using value_type = T;
  static constexpr std::size_t kBlock = (sizeof(T) + 15) / 16 * 16;
  static constexpr bool kPooled =
      kBlock <= kMaxPooledBlock && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (kPooled && n == 1) return static_cast<T*>(TakeBlock(kBlock));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (kPooled && n == 1)
      GiveBlock(p, kBlock);
    else
      std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
    return true;
  }
};

// std::make_shared over the kept blocks.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace tabulo::base
