#pragma once
#include <cstdio>

namespace tabulo::platform {

// Whether `stream` is an interactive terminal (isatty, _isatty), where a
// progress bar redrawn with carriage returns makes sense.
bool IsTerminal(std::FILE* stream);

}  // namespace tabulo::platform
