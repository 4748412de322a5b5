#pragma once
// The shared corpus of real workbooks and drawings, beside the checkout in
// ../shared/corpus. A clone of the project alone has none: the tests that read it
// skip, saying so, and every other test runs on fixtures the project makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo::testing {

std::filesystem::path CorpusDir();
bool HaveCorpus();
std::filesystem::path CorpusFile(std::string_view name);
// Names of the corpus files ending in `extension` (".xls", ".dxf"), sorted; with
// no corpus, the one name kNoCorpus, so that a parameterised suite still has a
// case to report as skipped.
std::vector<std::string> CorpusFiles(std::string_view extension);
inline constexpr std::string_view kNoCorpus = "no_corpus";
// Why a corpus test is skipped.
std::string NoCorpusReason();
// A test name made of a corpus file's name: its stem, every character that is not
// a letter or digit as '_'.
std::string CorpusTestName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace tabulo::testing

// Skips the running test when the corpus is missing.
#define TABULO_SKIP_WITHOUT_CORPUS() \
  if (!::tabulo::testing::HaveCorpus()) GTEST_SKIP() << ::tabulo::testing::NoCorpusReason()
