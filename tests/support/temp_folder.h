#pragma once
// A fresh folder under the system's temporary folder for one test, removed with
// everything in it when the object goes.
#include <filesystem>
#include <string>

namespace tabulo::testing {

class TempFolder {
 public:
  // Named after `label`, else after the running test; a random part keeps test
  // processes that run at the same time apart.
  explicit TempFolder(std::string label = {});
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace tabulo::testing
