/*
 * An in-memory registry whose keys and values live in one State shared by the registry and every
 * key it opens, so a key keeps working on its own and its writes are seen by Get, HasKey and
 * ValueCount. Paths and value names match case-insensitively because they are stored in lower
 * case, while each value keeps the spelling of its name when first written. Tests can make opening
 * fail, make writes of one name throw, and count opens and live handles.
 */
#include "platform/registry_memory.h"

#include <stdexcept>

#include "base/text.h"

namespace tabulo::platform {

namespace {

struct StoredValue {
  std::string name;  // as first written
  RegistryValue value;
};

// Map key of a path, with outer backslashes trimmed and lower-cased: "\\Software\\Tabulo\\" and
// "software\\TABULO" both become "software\\tabulo".
std::string KeyOf(std::string_view path) {
  path = base::Trim(path, "\\");
  return base::LowerCase(path);
}

}  // namespace

struct MemoryRegistry::State {
  std::map<std::string, std::map<std::string, StoredValue>> keys;
  bool openFails = false;
  std::string failingName;  // lower case
  std::string failText;
  // opened counts every key ever opened; live counts only those not yet destroyed.
  int opened = 0;
  int live = 0;
};

namespace {

class MemoryKey : public RegistryKey {
 public:
  MemoryKey(std::shared_ptr<MemoryRegistry::State> state, std::string key)
      : state_(std::move(state)), key_(std::move(key)) {
    ++state_->opened;
    ++state_->live;
  }
  ~MemoryKey() override { --state_->live; }

  std::optional<RegistryValue> Read(std::string_view name) override {
    // operator[] recreates the key's entry if it is absent, so a read through a key always has a
    // map to search.
    auto& values = state_->keys[key_];
    auto it = values.find(base::LowerCase(name));
    if (it == values.end()) return std::nullopt;
    return it->second.value;
  }

  void Write(std::string_view name, const RegistryValue& value) override {
    std::string lower = base::LowerCase(name);
    if (!state_->failingName.empty() && lower == state_->failingName)
      throw std::runtime_error(state_->failText);
    auto& values = state_->keys[key_];
    // A new name is stored under its lower-case form with the spelling given; an existing one
    // keeps its first spelling and only takes the new value.
    auto [it, inserted] = values.try_emplace(lower, StoredValue{std::string(name), value});
    if (!inserted) it->second.value = value;
  }

 private:
  std::shared_ptr<MemoryRegistry::State> state_;
  std::string key_;
};

}  // namespace

MemoryRegistry::MemoryRegistry() : state_(std::make_shared<State>()) {}

std::unique_ptr<RegistryKey> MemoryRegistry::OpenOrCreate(std::string_view path) {
  // With SetOpenFails(true) no key is handed out at all.
  if (state_->openFails) return nullptr;
  std::string key = KeyOf(path);
  // The key is created on opening, so HasKey is true even before any value is written.
  state_->keys[key];
  return std::make_unique<MemoryKey>(state_, key);
}

std::optional<RegistryValue> MemoryRegistry::Get(std::string_view path,
                                                 std::string_view name) const {
  // find rather than operator[], so Get on a missing key does not create it and HasKey stays
  // false.
  auto key = state_->keys.find(KeyOf(path));
  if (key == state_->keys.end()) return std::nullopt;
  auto it = key->second.find(base::LowerCase(name));
  if (it == key->second.end()) return std::nullopt;
  return it->second.value;
}

void MemoryRegistry::Set(std::string_view path, std::string_view name, const RegistryValue& value) {
  auto& values = state_->keys[KeyOf(path)];
  auto [it, inserted] =
      values.try_emplace(base::LowerCase(name), StoredValue{std::string(name), value});
  if (!inserted) it->second.value = value;
}

bool MemoryRegistry::HasKey(std::string_view path) const {
  return state_->keys.count(KeyOf(path)) != 0;
}

std::size_t MemoryRegistry::ValueCount(std::string_view path) const {
  auto key = state_->keys.find(KeyOf(path));
  return key == state_->keys.end() ? 0 : key->second.size();
}

void MemoryRegistry::SetOpenFails(bool fails) {
  state_->openFails = fails;
}

void MemoryRegistry::FailWritesOf(std::string_view name, std::string text) {
  state_->failingName = base::LowerCase(name);
  state_->failText = std::move(text);
}

int MemoryRegistry::openCount() const {
  return state_->opened;
}

int MemoryRegistry::liveHandles() const {
  return state_->live;
}

}  // namespace tabulo::platform
