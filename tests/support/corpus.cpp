/*
 * Finds the shared corpus at the build-time TABULO_CORPUS_DIR, lists its files for parameterised
 * suites and turns file names into test names. A missing directory is never an error here: listing
 * yields the single kNoCorpus placeholder and HaveCorpus reports false.
 */
#include "support/corpus.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tabulo::testing {

std::filesystem::path CorpusDir() {
  return TABULO_CORPUS_DIR;
}

bool HaveCorpus() {
  std::error_code error;
  return std::filesystem::is_directory(CorpusDir(), error);
}

std::filesystem::path CorpusFile(std::string_view name) {
  return CorpusDir() / name;
}

std::vector<std::string> CorpusFiles(std::string_view extension) {
  std::vector<std::string> names;
  std::error_code missing;  // listed while the tests are listed: no throwing here
  for (const auto& entry : std::filesystem::directory_iterator(CorpusDir(), missing))
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The placeholder is added only when the directory itself is absent, so a present corpus with no
  // files of this extension gives an empty list.
  if (names.empty() && !HaveCorpus()) names.emplace_back(kNoCorpus);
  return names;
}

std::string NoCorpusReason() {
  return "the shared corpus is not at " + CorpusDir().lexically_normal().string() +
         " (it sits beside the checkout as ../shared/corpus)";
}

std::string CorpusTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace tabulo::testing
