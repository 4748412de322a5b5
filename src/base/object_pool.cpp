#include "base/object_pool.h"

namespace tabulo::base {
namespace pool_detail {

constinit thread_local Kept tKept;

namespace {

constexpr std::uint32_t kKept = 256;  // blocks a list keeps at most

thread_local bool tArmed = false;   // tDrain made on this thread
thread_local bool tClosed = false;  // the thread is ending: nothing more is kept

// Gives the kept blocks back when the thread ends.
struct Drain {
  void Arm() {}
  ~Drain() {
    tClosed = true;
    for (std::size_t i = 0; i < Kept::kSizes; ++i) {
      while (Node* node = tKept.head[i]) {
        tKept.head[i] = node->next;
        ::operator delete(node);
      }
      tKept.room[i] = 0;
    }
  }
};
thread_local Drain tDrain;

}  // namespace

void* TakeFromHeap(std::size_t size) {
  return ::operator new(size);
}

void GiveSlow(void* block, std::size_t size) noexcept {
  if (tClosed || tArmed) {  // ending, or the list is full
    ::operator delete(block);
    return;
  }
  tArmed = true;
  tDrain.Arm();  // made on this thread, so that its end gives the blocks back
  for (std::uint32_t& room : tKept.room) room = kKept;
  GiveBlock(block, size);
}

}  // namespace pool_detail
}  // namespace tabulo::base
