#pragma once
// A fault sweep: a command run cleanly once to count its calls, then once per
// call k = 1 .. that count with call k made to fail, checking what must hold
// after every run; the totals are printed.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iostream>
#include <string>

namespace tabulo::reliability {

struct SweepCounts {
  std::size_t injected = 0;
  std::size_t survived = 0;  // runs after which every invariant held
};

// `run(k)` runs the command with call k failing (0 = none) and returns how many
// calls it made; `check(k)` adds the failures of the invariants. Prints
// "<name>: N faults injected, M survived".
inline SweepCounts Sweep(const std::string& name,
                         const std::function<std::size_t(std::size_t)>& run,
                         const std::function<void(std::size_t)>& check) {
  const std::size_t calls = run(0);
  EXPECT_GT(calls, 0u) << name << ": the clean run made no call";
  check(0);
  SweepCounts counts;
  for (std::size_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE(name + ", call " + std::to_string(k) + " failing");
    run(k);
    ++counts.injected;
    check(k);
    if (::testing::Test::HasFailure()) break;  // the first k that breaks an invariant tells enough
    ++counts.survived;
  }
  std::cout << name << ": " << counts.injected << " faults injected, " << counts.survived
            << " survived" << std::endl;
  ::testing::Test::RecordProperty(name + "_injected", static_cast<int>(counts.injected));
  ::testing::Test::RecordProperty(name + "_survived", static_cast<int>(counts.survived));
  return counts;
}

}  // namespace tabulo::reliability
