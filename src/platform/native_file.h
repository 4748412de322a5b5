#pragma once
// Files as the operating system names them. A std::filesystem::path holds wide
// characters on Windows and bytes elsewhere; these hand it to C APIs without
// losing characters outside the ANSI code page.
#include <cstdio>
#include <filesystem>
#include <string>

namespace tabulo::platform {

// std::fopen of `file` in binary or text `mode` ("rb", "wb"): _wfopen on Windows.
std::FILE* OpenFile(const std::filesystem::path& file, const char* mode);

// Flushes `stream` and asks the system to put its data on disk (fsync, _commit),
// so a rename that follows cannot expose an empty file after a crash.
bool FlushToDisk(std::FILE* stream);

// `file` in UTF-8, for C libraries that take UTF-8 file names on every system
// (libzip, libxlsxwriter).
std::string PathUtf8(const std::filesystem::path& file);

}  // namespace tabulo::platform
