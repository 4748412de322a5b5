/*
 * Gives each test its own folder under the system temporary folder, named after a label or the
 * running test plus two random numbers. The constructor creates it empty and the destructor
 * removes it with everything in it.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <system_error>

namespace tabulo::testing {

TempFolder::TempFolder(std::string label) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (label.empty() && test != nullptr)
    label = std::string(test->test_suite_name()) + "-" + test->name();
  // Path separators and colons become underscores so the label stays one folder name.
  for (char& c : label)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("tabulo-" + label + "-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tabulo::testing
