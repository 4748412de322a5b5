#pragma once
// Member names as the late-bound calls look them up: hashed and compared
// ignoring ASCII case, eight bytes at a time, without a lower-cased copy.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tabulo::automation {

namespace member_name_detail {

inline std::uint64_t Load8(const char* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
inline std::uint64_t Load4(const char* p) noexcept {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}
inline std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) noexcept {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
  return hash ^ (hash >> 29);
}

// Setting bit 5 of every byte maps 'A'..'Z' onto 'a'..'z'. It also merges some
// other pairs ('@' and '`', for one), which only makes them share a hash.
constexpr std::uint64_t kFold = 0x2020202020202020ull;

}  // namespace member_name_detail

// A hash equal for names that differ only in ASCII case.
inline std::uint64_t NameHashIgnoreCase(std::string_view name) noexcept {
  using namespace member_name_detail;
  const char* p = name.data();
  const std::size_t n = name.size();
  std::uint64_t hash = Mix(0, n);
  if (n >= 8) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) hash = Mix(hash, Load8(p + i) | kFold);
    if (i < n) hash = Mix(hash, Load8(p + n - 8) | kFold);  // the last bytes, overlapping
  } else if (n >= 4) {
    hash = Mix(hash, (Load4(p) | (Load4(p + n - 4) << 32)) | kFold);
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) {
      return std::uint64_t{static_cast<unsigned char>(p[i])};
    };
    hash = Mix(hash, (byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16)) | kFold);
  }
  return hash;
}

// Whether two names of `size` bytes are byte for byte the same, a word at a time.
inline bool SameNameExactly(const char* a, const char* b, std::size_t size) noexcept {
  using namespace member_name_detail;
  if (size >= 8) {
    for (std::size_t i = 0; i + 8 <= size; i += 8)
      if (Load8(a + i) != Load8(b + i)) return false;
    return Load8(a + size - 8) == Load8(b + size - 8);
  }
  if (size >= 4) return Load4(a) == Load4(b) && Load4(a + size - 4) == Load4(b + size - 4);
  for (std::size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Whether two names of `size` bytes are equal ignoring ASCII case. The engine
// writes most members as they are declared, so they are compared as they stand
// first and folded byte by byte only when that fails.
inline bool SameNameIgnoringCase(const char* a, const char* b, std::size_t size) noexcept {
  if (SameNameExactly(a, b, size)) return true;
  for (std::size_t i = 0; i < size; ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// Hash and equality for maps keyed by member name ignoring case, looked up
// with the name as the caller wrote it.
struct MemberNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return static_cast<std::size_t>(NameHashIgnoreCase(name));
  }
};
struct MemberNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return a.size() == b.size() && SameNameIgnoringCase(a.data(), b.data(), a.size());
  }
};

}  // namespace tabulo::automation
