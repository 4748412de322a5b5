#pragma once
// Shared objects made from blocks kept for reuse. Nearly every call on a range
// returns a new range, border or font object that the caller drops a moment
// later, so the same few blocks serve a whole walk of a sheet instead of a trip
// through the heap for every call.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace tabulo::spreadsheet {

// Blocks of `Size` bytes, kept per thread after they are freed (at most kKept of
// them) and handed out again; a thread gives its kept blocks back when it ends.
template <std::size_t Size>
class BlockPool {
 public:
  static void* Take() {
    Kept& kept = tKept;
    if (Node* node = kept.head) {
      kept.head = node->next;
      --kept.count;
      return node;
    }
    return ::operator new(Size);
  }

  static void Give(void* block) noexcept {
    Kept& kept = tKept;
    if (kept.closed || kept.count >= kKept) {
      ::operator delete(block, Size);
      return;
    }
    if (!kept.drained) {
      kept.drained = true;
      tDrain.Arm();  // made on this thread, so that its end gives the blocks back
    }
    kept.head = ::new (block) Node{kept.head};
    ++kept.count;
  }

 private:
  static constexpr std::size_t kKept = 256;
  struct Node {
    Node* next;
  };
  // Plain data, so that it can still be reached while the thread ends.
  struct Kept {
    Node* head = nullptr;
    std::size_t count = 0;
    bool drained = false;  // tDrain made on this thread
    bool closed = false;   // the thread is ending: nothing more is kept
  };
  struct Drain {
    void Arm() {}
    ~Drain() {
      Kept& kept = tKept;
      kept.closed = true;
      while (Node* node = kept.head) {
        kept.head = node->next;
        ::operator delete(node, Size);
      }
      kept.count = 0;
    }
  };
  static_assert(Size >= sizeof(Node));
  static thread_local Kept tKept;
  static thread_local Drain tDrain;
};

template <std::size_t Size>
thread_local typename BlockPool<Size>::Kept BlockPool<Size>::tKept;
template <std::size_t Size>
thread_local typename BlockPool<Size>::Drain BlockPool<Size>::tDrain;

// An allocator over BlockPool for single objects, others from the heap.
template <class T>
struct PoolAllocator {
  using value_type = T;
  static constexpr std::size_t kBlock = (sizeof(T) + 15) / 16 * 16;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(BlockPool<kBlock>::Take());
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1)
      ::operator delete(p, n * sizeof(T));
    else
      BlockPool<kBlock>::Give(p);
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

}  // namespace tabulo::spreadsheet
