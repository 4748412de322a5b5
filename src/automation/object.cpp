/*
 * Out-of-line helpers for automation member handlers. Each error helper throws Error with the text
 * a caller sees. NewMemberTableId hands out the ids that keep member tables apart in the
 * per-thread name cache.
 */
#include "automation/object.h"

#include <atomic>

namespace tabulo::automation {

std::uint64_t NewMemberTableId() {
  static std::atomic<std::uint64_t> next{1};  // 0 marks an unused cache slot
  // Relaxed order is enough, since callers need only distinct values and no ordering between
  // threads.
  return next.fetch_add(1, std::memory_order_relaxed);
}

void WrongArgumentCount(std::string_view member) {
  throw Error("Wrong number of arguments or invalid property assignment: " + std::string(member));
}

const Variant& PutValue(std::string_view member, std::span<const Variant> args) {
  if (args.empty()) throw Error("Invalid property assignment: " + std::string(member));
  return args.back().deref();
}

void ReadOnly(std::string_view member) {
  throw Error("Can't assign to read-only property: " + std::string(member));
}

void WriteOnly(std::string_view member) {
  throw Error("Property is write-only: " + std::string(member));
}

void UnknownMember(std::string_view typeName, std::string_view member) {
  throw Error("Object doesn't support this property or method: " + std::string(typeName) + "." +
              std::string(member));
}

}  // namespace tabulo::automation
