#include "platform/native_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tabulo::platform {
namespace {

// Test seam. The end-to-end tests fill a small tmpfs to see a full disk refused
// where they may mount one; elsewhere they set TABULO_TEST_DISK_FULL_AT=N, and the
// Nth write or flush to disk of the process, and every one after it, fails with
// ENOSPC as on a disk that filled up then. Unset, or not a positive number, it
// changes nothing.
bool DiskFullForTest() {
  static const long first = [] {
    const char* text = std::getenv("TABULO_TEST_DISK_FULL_AT");
    if (!text) return 0L;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && n > 0 ? n : 0L;
  }();
  if (first == 0) return false;
  static std::atomic<long> writes{0};
  if (++writes < first) return false;
  errno = ENOSPC;
  return true;
}

}  // namespace

std::FILE* OpenFile(const std::filesystem::path& file, const char* mode) {
#ifdef _WIN32
  std::wstring wideMode;
  for (const char* c = mode; *c; ++c) wideMode.push_back(static_cast<wchar_t>(*c));
  return ::_wfopen(file.c_str(), wideMode.c_str());
#else
  return std::fopen(file.c_str(), mode);
#endif
}

bool WriteToFile(std::FILE* stream, const void* data, std::size_t size) {
  if (DiskFullForTest()) return false;
  return std::fwrite(data, 1, size, stream) == size;
}

bool FlushToDisk(std::FILE* stream) {
  if (DiskFullForTest()) return false;
  if (std::fflush(stream) != 0) return false;
#ifdef _WIN32
  return ::_commit(::_fileno(stream)) == 0;
#else
  return ::fsync(::fileno(stream)) == 0;
#endif
}

std::string PathUtf8(const std::filesystem::path& file) {
  const std::u8string text = file.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tabulo::platform
