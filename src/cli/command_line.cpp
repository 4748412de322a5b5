/*
 * Turns raw command-line words into checked values. Arguments sorts the words once into options
 * and operands and throws UsageError at the first problem. ParsePoint and ShortNumber convert
 * single texts through the locale-independent number helpers, and FileOperand checks a path before
 * a command uses it.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "automation/invariant_number.h"

namespace tabulo::cli {

Arguments::Arguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags) {
  auto known = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  bool onlyOperands = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an operand, and after "--" every word is one, even when it starts with a dash.
    if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
      operands_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyOperands = true;
      continue;
    }
    std::string name = arg, inlineValue;
    bool hasInline = false;
    // Only long options split at "=": "--at=1,2" gives the name "--at" and the value "1,2", while
    // "-o=x" stays whole and is refused as unknown.
    if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
    if (values_.count(name)) throw UsageError("option " + name + " is given twice");
    if (known(valued, name)) {
      if (hasInline) {
        values_[name] = inlineValue;
      } else if (i + 1 < args.size()) {
        values_[name] = args[++i];
      } else {
        throw UsageError("option " + name + " needs a value");
      }
    } else if (known(flags, name) && !hasInline) {
      values_[name] = "";
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
}

std::optional<std::string> Arguments::value(const std::string& option) const {
  auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Arguments::expectOperands(std::size_t count, const std::string& what) const {
  if (operands_.size() != count) throw UsageError("expected " + what);
}

Point ParsePoint(const std::string& text, const std::string& option) {
  const std::string wrong = option + " takes two or three numbers X,Y[,Z], not \"" + text + "\"";
  double parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t comma = text.find(',', start);
    if (i == 2 && comma != std::string::npos) throw UsageError(wrong);
    // When no comma follows, npos as the length takes the rest of the text. Example "1,2": the
    // part is "1", then "2" has no comma after it, so the loop stops and z stays 0.
    std::string part = text.substr(start, comma == std::string::npos ? comma : comma - start);
    const std::optional<double> number = automation::ParseInvariantDouble(part);
    if (!number) throw UsageError(wrong);
    parts[i] = *number;
    if (comma == std::string::npos) {
      if (i == 0) throw UsageError(wrong);
      break;  // X,Y: the point lies in the plane Z = 0
    }
    start = comma + 1;
  }
  return Point{parts[0], parts[1], parts[2]};
}

std::string ShortNumber(double value) {
  return automation::FormatInvariantDouble(value, std::chars_format::general, 6);
}

std::filesystem::path FileOperand(const std::string& text, const std::string& what) {
  if (text.empty()) throw UsageError("the " + what + " is an empty path; name a file");
  std::error_code ec;
  if (std::filesystem::is_directory(text, ec))
    throw UsageError("'" + text + "' is a folder; name the " + what + " file in it");
  return text;
}

}  // namespace tabulo::cli
