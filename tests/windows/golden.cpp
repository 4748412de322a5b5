/*
 * Reads and writes golden files by name under the source tree and tells whether this run should
 * rewrite them. It also compares item lists: Lines splits text into comparable lines, JoinLines
 * rebuilds the text, and Mismatches turns two lists into failure messages.
 */
#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tabulo::windows_test {

std::string GoldenPath(const std::string& name) {
#ifdef _WIN32
  // Adjacent string literals join at compile time, so the drive prefix and TABULO_SOURCE_DIR form
  // one literal before name is appended.
  return "Z:" TABULO_SOURCE_DIR "/tests/windows/golden/" + name;
#else
  return TABULO_SOURCE_DIR "/tests/windows/golden/" + name;
#endif
}

std::string ReadGolden(const std::string& name) {
  // Binary mode keeps CR LF endings as written; Lines strips the CR later, so either ending
  // compares equal.
  std::ifstream in(GoldenPath(name), std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read the golden file " + GoldenPath(name));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteGolden(const std::string& name, const std::string& text) {
  std::ofstream out(GoldenPath(name), std::ios::binary);
  out << text;
  // Checked after the write, so a file that failed to open and a failed write both throw here.
  if (!out) throw std::runtime_error("Cannot write the golden file " + GoldenPath(name));
}

bool UpdatingGolden() {
  const char* update = std::getenv("TABULO_UPDATE_GOLDEN");
  // Only the exact text 1 turns updating on; unset, 0 or true all mean compare.
  return update && std::string(update) == "1";
}

std::vector<std::string> Mismatches(const std::vector<std::string>& expected,
                                    const std::vector<std::string>& actual, const std::string& what,
                                    std::size_t limit) {
  std::vector<std::string> out;
  if (expected.size() != actual.size())
    out.push_back("expected " + std::to_string(expected.size()) + " " + what + "s, got " +
                  std::to_string(actual.size()));
  // The count line counts toward limit: with sizes 3 and 4 and limit 5, at most four item lines
  // follow it. Items beyond the shorter list are not compared, and the count line stands for them.
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()) && out.size() < limit; ++i)
    if (expected[i] != actual[i])
      out.push_back(what + " " + std::to_string(i + 1) + ":\n  expected " + expected[i] +
                    "\n  got      " + actual[i]);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Dropping a trailing CR makes a, b with CR LF or LF endings both give {a, b}; a final newline
    // adds no empty line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets a newline, so JoinLines(Lines(t)) gives t back for LF text ending in one; an
  // empty list gives an empty string.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace tabulo::windows_test
