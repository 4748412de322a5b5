#pragma once
// Files as the operating system names them. A std::filesystem::path holds wide
// characters on Windows and bytes elsewhere; these hand it to C APIs without
// losing characters outside the ANSI code page.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tabulo::platform {

// std::fopen of `file` in binary or text `mode` ("rb", "wb"): _wfopen on Windows.
std::FILE* OpenFile(const std::filesystem::path& file, const char* mode);

// Writes `size` bytes from `data` to `stream`; false, errno telling why, when not
// all of them were written.
bool WriteToFile(std::FILE* stream, const void* data, std::size_t size);

// Flushes `stream` and asks the system to put its data on disk (fsync, _commit),
// so a rename that follows cannot expose an empty file after a crash.
bool FlushToDisk(std::FILE* stream);

// Both fail as on a full disk, for the tests, when TABULO_TEST_DISK_FULL_AT is set
// (native_file.cpp).

// `file` in UTF-8, for C libraries that take UTF-8 file names on every system
// (libzip, libxlsxwriter).
std::string PathUtf8(const std::filesystem::path& file);

}  // namespace tabulo::platform
