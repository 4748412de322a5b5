#include "base/object_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tabulo::base {
namespace {

struct Probe {
  explicit Probe(std::string text) : text(std::move(text)) {}
  std::string text;
};

TEST(ObjectPool, DroppedObjectsBlockServesTheNextOne) {
  const void* first = nullptr;
  {
    auto probe = MakePooled<Probe>("first");
    first = probe.get();
  }
  auto next = MakePooled<Probe>("next");
  EXPECT_EQ(next.get(), first);
  EXPECT_EQ(next->text, "next");
}

// Objects outlive the thread that made them, are dropped on threads that end
// with blocks kept, and on a thread after its kept blocks went back: under the
// sanitizers, nothing leaks and no block is freed twice.
TEST(ObjectPool, ObjectsMayCrossThreadsAndOutliveThem) {
  std::vector<std::shared_ptr<Probe>> made;
  std::thread maker([&] {
    for (int i = 0; i < 600; ++i) made.push_back(MakePooled<Probe>(std::to_string(i)));
  });
  maker.join();
  std::thread dropper([&] { made.resize(100); });  // more than a thread keeps
  dropper.join();
  ASSERT_EQ(made.size(), 100u);
  EXPECT_EQ(made[99]->text, "99");
  made.clear();
  for (int i = 0; i < 1000; ++i) made.push_back(MakePooled<Probe>("again"));
  EXPECT_EQ(made.back()->text, "again");
}

}  // namespace
}  // namespace tabulo::base
