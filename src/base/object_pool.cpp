#include "base/object_pool.h"

#include <cstdint>

namespace tabulo::base {
namespace {

constexpr std::size_t kSizes = kMaxPooledBlock / 16;  // one list per multiple of 16 bytes
constexpr std::uint32_t kKept = 256;                  // blocks a list keeps at most

struct Node {
  Node* next;
};

// Plain data, so that it can still be reached while the thread ends.
struct Kept {
  Node* head[kSizes] = {};
  std::uint32_t count[kSizes] = {};
  bool armed = false;   // tDrain made on this thread
  bool closed = false;  // the thread is ending: nothing more is kept
};
thread_local Kept tKept;

// Gives the kept blocks back when the thread ends.
struct Drain {
  void Arm() {}
  ~Drain() {
    tKept.closed = true;
    for (std::size_t i = 0; i < kSizes; ++i) {
      while (Node* node = tKept.head[i]) {
        tKept.head[i] = node->next;
        ::operator delete(node);
      }
      tKept.count[i] = 0;
    }
  }
};
thread_local Drain tDrain;

}  // namespace

void* TakeBlock(std::size_t size) {
  const std::size_t i = size / 16 - 1;
  if (Node* node = tKept.head[i]) {
    tKept.head[i] = node->next;
    --tKept.count[i];
    return node;
  }
  return ::operator new(size);
}

void GiveBlock(void* block, std::size_t size) noexcept {
  const std::size_t i = size / 16 - 1;
  if (tKept.closed || tKept.count[i] >= kKept) {
    ::operator delete(block);
    return;
  }
  if (!tKept.armed) {
    tKept.armed = true;
    tDrain.Arm();  // made on this thread, so that its end gives the blocks back
  }
  tKept.head[i] = ::new (block) Node{tKept.head[i]};
  ++tKept.count[i];
}

}  // namespace tabulo::base
