// Portable activation: a process-wide table of running objects and factories.
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "automation/activation.h"
#include "automation/error.h"
#include "automation/object.h"

namespace tabulo::automation {
namespace {

// Active entries fill running and factory entries fill factory; serial tells which Registration
// owns the entry.
struct Entry {
  std::uint64_t serial = 0;
  ObjectPtr running;
  ObjectFactory factory;
};

// A spin lock: std::mutex is missing from MinGW's win32 thread model, and the
// table is touched only to register, look up and unregister, a few times a command.
class TableLock {
 public:
  void lock() {
    while (flag_.test_and_set(std::memory_order_acquire)) {
    }
  }
  void unlock() { flag_.clear(std::memory_order_release); }

 private:
  // Default-constructed and never set before first use; lock spins until test_and_set finds it
  // clear.
  std::atomic_flag flag_;
};

struct Table {
  TableLock mutex;
  std::map<std::string, Entry> entries;  // "active:" / "factory:" + lower-case ProgID
  // Starts at 1 because a Registration holding serial 0 owns nothing and its reset returns at
  // once.
  std::uint64_t nextSerial = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

Registration Register(std::string key, Entry entry) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  entry.serial = t.nextSerial++;
  std::uint64_t serial = entry.serial;
  // A second registration under the same key replaces the first; the earlier handle's serial then
  // no longer matches, so its reset leaves the new entry in place.
  t.entries[key] = std::move(entry);
  return Registration(std::move(key), serial);
}

}  // namespace

Registration& Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    // Releases what this handle owns before taking over the other's, and the moved-from handle is
    // left with serial 0.
    reset();
    key_ = std::move(other.key_);
    serial_ = std::exchange(other.serial_, 0);
  }
  return *this;
}

Registration::~Registration() {
  reset();
}

void Registration::reset() {
  if (serial_ == 0) return;
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.entries.find(key_);
  if (it != t.entries.end() && it->second.serial == serial_) t.entries.erase(it);
  serial_ = 0;
}

Registration RegisterActiveObject(std::string_view progId, ObjectPtr object) {
  return Register("active:" + LowerCase(progId), Entry{0, std::move(object), {}});
}

Registration RegisterFactory(std::string_view progId, ObjectFactory factory) {
  return Register("factory:" + LowerCase(progId), Entry{0, nullptr, std::move(factory)});
}

ObjectPtr GetActiveObject(std::string_view progId) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.entries.find("active:" + LowerCase(progId));
  // A missing key and an active entry with a null object give the same not-running error.
  if (it == t.entries.end() || !it->second.running) throw Error(NotRunningText(progId));
  return it->second.running;
}

ObjectPtr CreateObject(std::string_view progId) {
  ObjectFactory factory;
  {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find("factory:" + LowerCase(progId));
    // The factory is copied out and called after the lock is released; the spin lock does not
    // reenter, so a factory that registers or looks up objects would otherwise spin forever.
    if (it != t.entries.end()) factory = it->second.factory;
  }
  if (!factory) throw Error(NotInstalledText(progId));
  ObjectPtr object = factory();
  // A factory that returns null is told apart from a missing one.
  if (!object) throw Error("\"" + std::string(progId) + "\" could not be started.");
  return object;
}

}  // namespace tabulo::automation
