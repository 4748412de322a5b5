#pragma once
// Golden files under tests/windows/golden, made by the Linux build and compared
// by both: the Wine run must give what the Linux run gives. With
// TABULO_UPDATE_GOLDEN=1 in the environment the Linux test writes them instead.
#include <string>
#include <vector>

namespace tabulo::windows_test {

// Path of a golden file; on Windows (Wine) through the drive that maps the Unix root.
std::string GoldenPath(const std::string& name);
std::string ReadGolden(const std::string& name);
void WriteGolden(const std::string& name, const std::string& text);
bool UpdatingGolden();

// Every item that differs, as "<what> <n>:\n  expected ...\n  got ..." (at most
// `limit` of them), plus a line for differing counts. Empty when equal.
std::vector<std::string> Mismatches(const std::vector<std::string>& expected,
                                    const std::vector<std::string>& actual, const std::string& what,
                                    std::size_t limit = 5);

// Lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace tabulo::windows_test
