// The Wine test program: COM initialised on the main thread, as the host's user
// interface thread has it, before any test calls into Gridmere.dll.
#include <gtest/gtest.h>

#include <objbase.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  return result;
}
