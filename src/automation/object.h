#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/error.h"
#include "automation/member_name.h"
#include "automation/variant.h"
#include "base/text.h"

namespace tabulo::automation {

// How a member is called: a read or a call whose result is used goes as Get
// (method or property get); a write goes as Put, its new value last in args.
enum class CallKind { Get, Put };

// A late-bound automation object, as IDispatch: one entry point, members by name.
// Member names are compared case-insensitively. A failing call throws Error with
// the application's own text. Arguments may be by-reference variants, through
// which the callee writes its outputs. The arguments are the caller's own
// variants (often on its stack), valid for the call only.
class Object {
 public:
  virtual ~Object() = default;
  virtual Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) = 0;
};

// Member names compare ASCII case-insensitively (the helpers live in base).
using base::EqualsIgnoreCase;
using base::LowerCase;

// Argument helpers for member handlers: throw Error with a clear text when a call
// has the wrong number of arguments or a put has no value.
[[noreturn]] void WrongArgumentCount(std::string_view member);
inline void ExpectArgs(std::string_view member, std::span<const Variant> args, std::size_t min,
                       std::size_t max) {
  if (args.size() < min || args.size() > max) [[unlikely]]
    WrongArgumentCount(member);
}
// The value of a Put (its last argument), dereferenced.
const Variant& PutValue(std::string_view member, std::span<const Variant> args);
[[noreturn]] void ReadOnly(std::string_view member);
[[noreturn]] void WriteOnly(std::string_view member);

[[noreturn]] void UnknownMember(std::string_view typeName, std::string_view member);

// A number no other member table has had, for telling tables apart in the name
// cache below: every table made, copied or assigned takes a new one.
std::uint64_t NewMemberTableId();
struct MemberTableId {
  std::uint64_t value = NewMemberTableId();
  MemberTableId() = default;
  MemberTableId(const MemberTableId&) {}
  MemberTableId& operator=(const MemberTableId&) {
    value = NewMemberTableId();
    return *this;
  }
};

// Members of an in-process object class, declared once per class: an open-
// addressed table keyed by the case-folded hash of the name, each entry calling
// its handler through one plain function pointer, so a call costs one hash of
// the name, a probe or two and one indirect call.
template <class T>
class MemberTable {
 public:
  // `handler` is any callable as Variant(T& self, CallKind kind, std::span<Variant> args).
  // A name declared twice keeps its first handler.
  template <class F>
  MemberTable& add(std::string_view name, F handler) {
    if (has(name)) return *this;
    auto state = std::make_shared<const F>(std::move(handler));
    entries_.push_back(Entry{NameHashIgnoreCase(name), std::string(name), &Call<F>, state.get()});
    states_.push_back(std::move(state));
    Index();
    return *this;
  }

  // Calls the member or throws Error naming the object and the unknown member.
  Variant invoke(T& self, std::string_view typeName, std::string_view member, CallKind kind,
                 std::span<Variant> args) const {
    if (const Entry* entry = find(member)) [[likely]]
      return entry->call(entry->state, self, kind, args);
    UnknownMember(typeName, member);
  }

  // A read-only property without arguments: a put or an argument fails with the
  // host's text before `getter` (a callable as Variant(T& self)) runs.
  template <class G>
  MemberTable& addReadOnly(std::string_view name, G getter) {
    return add(name,
               [member = std::string(name), getter = std::move(getter)](
                   T& self, CallKind kind, std::span<Variant> args) -> Variant {
                 if (kind == CallKind::Put) ReadOnly(member);
                 ExpectArgs(member, args, 0, 0);
                 return getter(self);
               });
  }

  bool has(std::string_view member) const { return find(member) != nullptr; }

 private:
  using Thunk = Variant (*)(const void* state, T& self, CallKind kind, std::span<Variant> args);
  struct Entry {
    std::uint64_t hash;  // NameHashIgnoreCase(name)
    std::string name;    // as declared
    Thunk call;
    const void* state;  // the handler, owned by states_
  };

  template <class F>
  static Variant Call(const void* state, T& self, CallKind kind, std::span<Variant> args) {
    return (*static_cast<const F*>(state))(self, kind, args);
  }

  // A name as a caller wrote it (up to kCachedLength bytes), where it lay and
  // the entry it found.
  static constexpr std::size_t kCachedLength = 24;
  struct CachedName {
    std::uint64_t table = 0;  // MemberTableId
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t index = 0;
    char text[kCachedLength] = {};
  };

  const Entry* find(std::string_view member) const {
    // The engine names members with string literals, so the entry found for a
    // name at the same address is remembered per thread and taken again while
    // the bytes there are still the same.
    const CachedName& cached = cache_[CacheIndex(member.data())];
    if (cached.table == id_.value && cached.data == member.data() && cached.size == member.size() &&
        SameNameExactly(cached.text, member.data(), member.size())) [[likely]]
      return &entries_[cached.index];
    return findAndRemember(member);
  }

  // Kept out of find, so that the common path stays small enough to inline.
  [[gnu::noinline]] const Entry* findAndRemember(std::string_view member) const {
    const Entry* entry = probe(member);
    if (entry && member.size() <= kCachedLength) {
      CachedName& cached = cache_[CacheIndex(member.data())];
      cached.table = id_.value;
      cached.data = member.data();
      cached.size = static_cast<std::uint32_t>(member.size());
      cached.index = static_cast<std::uint32_t>(entry - entries_.data());
      std::copy(member.begin(), member.end(), cached.text);
    }
    return entry;
  }

  const Entry* probe(std::string_view member) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = NameHashIgnoreCase(member);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) return nullptr;
      const Entry& entry = entries_[slot - 1];
      if (entry.hash == hash && entry.name.size() == member.size() &&
          SameNameIgnoringCase(entry.name.data(), member.data(), member.size()))
        return &entry;
    }
  }

  static constexpr std::size_t kCacheSize = 128;
  static std::size_t CacheIndex(const char* data) {
    return static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(data) * 0x9E3779B97F4A7C15ull) >> 57);
  }
  static thread_local inline CachedName cache_[kCacheSize] = {};

  // Rebuilds the slots (entry index + 1, 0 for none) at most half full, so that
  // a probe always ends at an empty slot.
  void Index() {
    std::size_t size = 8;
    while (size < entries_.size() * 2) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      std::size_t i = entries_[e].hash & (size - 1);
      while (slots_[i] != 0) i = (i + 1) & (size - 1);
      slots_[i] = static_cast<std::uint32_t>(e + 1);
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
  MemberTableId id_;
  // The handlers themselves; a copied table shares them, so the state pointers stay valid.
  std::vector<std::shared_ptr<const void>> states_;
};

}  // namespace tabulo::automation
