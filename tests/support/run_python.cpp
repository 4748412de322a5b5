/*
 * Runs outside programs for the tests through popen and the shell. RunCommand collects standard
 * output and the exit status, and RunOrThrow turns a nonzero status into an exception. RunPython
 * and PythonHas build Python command lines from words that ShellQuote quotes. PythonHas keeps its
 * answers in a map that all callers share under a mutex.
 */
#include "support/run_python.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace tabulo::testing {

std::filesystem::path SourceDir() {
  return TABULO_SOURCE_DIR;
}

// Wraps the text in single quotes and writes each quote inside as '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  struct Closer {
    void operator()(FILE* f) const { pclose(f); }
  };
  std::unique_ptr<FILE, Closer> pipe(popen(command.c_str(), "r"));
  // When popen fails, the result keeps status -1 and has no output.
  if (!pipe) return result;
  std::array<char, 65536> buffer;
  while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
    result.output.append(buffer.data(), got);
  // release() hands the stream over so the deleter does not close it a second time; a command
  // ended by a signal gives -1.
  const int status = pclose(pipe.release());
  result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string RunOrThrow(const std::string& command) {
  CommandResult result = RunCommand(command);
  if (result.status != 0)
    throw std::runtime_error(command + " failed with status " + std::to_string(result.status));
  return std::move(result.output);
}

std::string RunPython(const std::filesystem::path& script, const std::vector<std::string>& args) {
  std::string command = std::string(kPython) + " " + ShellQuote(script.string());
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  return RunOrThrow(command);
}

bool PythonHas(const std::string& modules) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  std::lock_guard lock(mutex);
  // The exact string is the key, so "ezdxf" and "ezdxf, xlrd" are asked separately; only a key not
  // seen before runs the interpreter.
  auto [it, added] = known.try_emplace(modules, false);
  if (added)
    it->second =
        std::filesystem::exists(kPython) &&
        RunCommand(std::string(kPython) + " -c " + ShellQuote("import " + modules) + " 2>/dev/null")
                .status == 0;
  return it->second;
}

}  // namespace tabulo::testing
