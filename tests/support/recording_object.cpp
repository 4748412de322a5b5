/*
 * Implements the recording double. RecordingObject::invoke snapshots each call, asks the shared
 * CallLog for an injected fault, and otherwise forwards the call to the wrapped target. Object
 * results are wrapped under a longer path, so later calls on them land in the same log. CallLog
 * numbers calls from 1 and keeps fault predicates in the order they were added. RenderValue and
 * RecordedCall's describe and target produce the text tests compare. A pending call is numbered
 * from the current log size before faultFor sees it, so faultFor must run before record.
 */
#include "support/recording_object.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <utility>

#include "automation/error.h"

namespace tabulo::testing {

using automation::CallKind;
using automation::LowerCase;
using automation::ObjectPtr;
using automation::Variant;
using automation::VarKind;

namespace {

// Longer arrays show their first 24 items, then the total count.
constexpr std::size_t kMaxArrayItemsShown = 24;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return LowerCase(a) == LowerCase(b);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// Shortest text that reads back as the same double, always with a point or exponent.
std::string RenderDouble(double d) {
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d > 0 ? "Inf" : "-Inf");
  char buffer[40];
  // Tries 15, 16, then 17 significant digits and keeps the first that parses back to the same
  // double; for example 0.1 stops at 15 as "0.1".
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
    if (std::strtod(buffer, nullptr) == d) break;
  }
  std::string s = buffer;
  // %g prints an integral 3.0 as "3". Appending ".0" keeps a Double 3.0 distinct from Int32 3.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

std::string RenderString(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    // Only the quote, newline, carriage return and tab are escaped; every other character is
    // copied as is.
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += ch;
    }
  }
  return out + "\"";
}

std::string JoinArgs(const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
  return out;
}

std::string KindWord(CallKind kind) {
  return kind == CallKind::Put ? "put" : "get";
}

}  // namespace

std::string RenderValue(const Variant& value) {
  // A by-reference argument renders as "&" plus the value it refers to, e.g. "&5".
  if (value.isByRef()) return "&" + RenderValue(value.deref());
  switch (value.kind()) {
    case VarKind::Empty:
      return "Empty";
    case VarKind::Missing:
      return "<missing>";
    case VarKind::Bool:
      return *value.getIf<bool>() ? "True" : "False";
    case VarKind::Int16:
      // Suffixes mark the narrower integer kinds: Int16 7 renders "7i16" while Int32 7 stays "7".
      return std::to_string(*value.getIf<std::int16_t>()) + "i16";
    case VarKind::Int32:
      return std::to_string(*value.getIf<std::int32_t>());
    case VarKind::UInt8:
      return std::to_string(*value.getIf<std::uint8_t>()) + "u8";
    case VarKind::Double:
      return RenderDouble(*value.getIf<double>());
    case VarKind::Currency:
      return value.toString() + "cy";
    case VarKind::String:
      return RenderString(*value.getIf<std::string>());
    case VarKind::Object: {
      const ObjectPtr& object = *value.getIf<ObjectPtr>();
      if (!object) return "Nothing";
      // A recorded object shows its path in angle brackets, so a test can see which object was
      // passed.
      if (auto recorded = std::dynamic_pointer_cast<RecordingObject>(object))
        return "<" + recorded->path() + ">";
      return "<object>";
    }
    case VarKind::Array: {
      const automation::Array& array = value.toArray();
      // For example, a two-item array with lower bound 0 renders "[lb 0: 1, 2]".
      std::string out = "[lb " + std::to_string(array.lowerBound) + ":";
      for (std::size_t i = 0; i < array.items.size() && i < kMaxArrayItemsShown; ++i)
        out += (i ? ", " : " ") + RenderValue(array.items[i]);
      if (array.items.size() > kMaxArrayItemsShown)
        out += ", ... " + std::to_string(array.items.size()) + " items";
      return out + "]";
    }
    case VarKind::ByRef:
      break;
  }
  return "?";
}

std::string RecordedCall::target() const {
  std::string out = path + "." + member;
  std::vector<std::string> shown = renderedArgs;
  if (kind == CallKind::Put && !shown.empty()) shown.pop_back();  // the value, shown after "="
  // Parentheses appear only when arguments remain, so a plain property reads like "excel.visible".
  if (!shown.empty()) out += "(" + JoinArgs(shown) + ")";
  return out;
}

std::string RecordedCall::describe() const {
  std::string out = "#" + std::to_string(number) + " " + KindWord(kind) + " " + target();
  // A failure replaces the result text. A successful put shows its value but no "->".
  if (kind == CallKind::Put && !renderedArgs.empty()) out += " = " + renderedArgs.back();
  if (error) {
    out += injected ? " FAILED (injected): " : " FAILED: ";
    out += *error;
  } else if (kind == CallKind::Get) {
    out += " -> " + result;
  }
  return out;
}

const Variant& RecordedCall::putValue() const {
  if (kind != CallKind::Put || args.empty())
    throw std::logic_error("call #" + std::to_string(number) + " is not a put: " + describe());
  return args.back();
}

std::ostream& operator<<(std::ostream& out, const RecordedCall& call) {
  return out << call.describe();
}

std::vector<RecordedCall> CallLog::callsTo(std::string_view member) const {
  std::vector<RecordedCall> out;
  for (const RecordedCall& call : calls_)
    if (EqualsIgnoreCase(call.member, member)) out.push_back(call);
  return out;
}

bool CallLog::called(std::string_view member) const {
  // Call numbers start at 1, so 0 from firstCallTo means no call.
  return firstCallTo(member) != 0;
}

std::size_t CallLog::countOf(std::string_view member) const {
  std::size_t n = 0;
  for (const RecordedCall& call : calls_)
    if (EqualsIgnoreCase(call.member, member)) ++n;
  return n;
}

std::size_t CallLog::firstCallTo(std::string_view member) const {
  for (const RecordedCall& call : calls_)
    if (EqualsIgnoreCase(call.member, member)) return call.number;
  return 0;
}

std::vector<std::string> CallLog::lines() const {
  std::vector<std::string> out;
  for (const RecordedCall& call : calls_) {
    std::string line = call.describe();
    // Cuts everything up to the first space, the "#n" prefix, so sequences compare without call
    // numbers.
    out.push_back(line.substr(line.find(' ') + 1));
  }
  return out;
}

std::string CallLog::dump() const {
  std::ostringstream out;
  out << "automation calls (" << calls_.size() << "):\n";
  for (const RecordedCall& call : calls_) out << "  " << call.describe() << "\n";
  return out.str();
}

void CallLog::failCall(std::size_t k, std::string text) {
  // call.number comes from calls_.size(), so k counts from the last clear().
  failIf([k](const RecordedCall& call) { return call.number == k; }, std::move(text));
}

void CallLog::failMember(std::string member, std::string text) {
  failWhen(FaultRule{std::move(member), {}, std::nullopt, 0}, std::move(text));
}

void CallLog::failWhen(FaultRule rule, std::string text) {
  // Copies of the predicate share this counter. It counts calls that passed the member, path and
  // kind tests, so occurrence 2 fails only the second such call.
  auto seen = std::make_shared<std::size_t>(0);
  failIf(
      [rule = std::move(rule), seen](const RecordedCall& call) {
        if (!rule.member.empty() && !EqualsIgnoreCase(call.member, rule.member)) return false;
        if (!rule.pathSuffix.empty() && !EndsWithIgnoreCase(call.path, rule.pathSuffix))
          return false;
        if (rule.kind && *rule.kind != call.kind) return false;
        ++*seen;
        // Occurrence 0 fails every matching call.
        return rule.occurrence == 0 || *seen == rule.occurrence;
      },
      std::move(text));
}

void CallLog::failIf(std::function<bool(const RecordedCall&)> predicate, std::string text) {
  faults_.push_back(Fault{std::move(predicate), std::move(text)});
}

std::size_t CallLog::record(RecordedCall call) {
  // After clear() the next call is #1 again. The returned index is the number minus one.
  call.number = calls_.size() + 1;
  calls_.push_back(std::move(call));
  return calls_.size() - 1;
}

RecordedCall* CallLog::entry(std::size_t index) {
  // Returns nullptr for an index past the end, which happens when the log was cleared during a
  // forwarded call.
  return index < calls_.size() ? &calls_[index] : nullptr;
}

std::optional<std::string> CallLog::faultFor(const RecordedCall& call) {
  // Every rule sees every call, so occurrence counts stay right when rules overlap.
  std::optional<std::string> text;
  for (Fault& fault : faults_)
    if (fault.matches(call) && !text) text = fault.text;
  return text;
}

RecordingObject::RecordingObject(ObjectPtr target, std::string path, std::shared_ptr<CallLog> log)
    : target_(std::move(target)), path_(std::move(path)), log_(std::move(log)) {
  // A null target throws. A null log is replaced by a new private one, so every wrapper has
  // somewhere to record.
  if (!target_) throw std::invalid_argument("RecordingObject needs an object to wrap");
  if (!log_) log_ = std::make_shared<CallLog>();
}

std::shared_ptr<RecordingObject> RecordingObject::Wrap(ObjectPtr target, std::string name,
                                                       std::shared_ptr<CallLog> log) {
  return std::make_shared<RecordingObject>(std::move(target), std::move(name), std::move(log));
}

ObjectPtr Unwrap(const ObjectPtr& object) {
  ObjectPtr current = object;
  // Wrappers can wrap wrappers, so every layer is peeled down to the first non-recording object; a
  // null pointer comes back as null.
  while (auto recorded = std::dynamic_pointer_cast<RecordingObject>(current))
    current = recorded->target();
  return current;
}

Variant RecordingObject::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  // The snapshot runs before forwarding and again afterwards, so args and renderedArgs end up
  // showing by-reference outputs the target wrote.
  auto snapshot = [&](RecordedCall& call) {
    call.args.clear();
    call.renderedArgs.clear();
    for (const Variant& arg : args) {
      // Wrapped objects are kept unwrapped: a wrapper holds the log, and the log
      // holding the wrapper would keep both alive for ever.
      const Variant& value = arg.deref();
      const ObjectPtr* object = value.getIf<ObjectPtr>();
      call.args.push_back(object ? Variant(Unwrap(*object)) : value);
      call.renderedArgs.push_back(RenderValue(arg));
      if (arg.isByRef()) call.byRef = true;
    }
  };

  RecordedCall pending;
  pending.path = path_;
  pending.member = std::string(member);
  pending.kind = kind;
  snapshot(pending);
  // The number the call will get, so failCall(k) and predicates see it.
  pending.number = log_->calls().size() + 1;

  // An injected fault is logged with its error and the injected flag, then thrown before target_
  // is called, so the target never sees the call.
  if (std::optional<std::string> fault = log_->faultFor(pending)) {
    pending.error = *fault;
    pending.injected = true;
    log_->record(std::move(pending));
    throw automation::Error(*fault);
  }
  // The call is held by index, not pointer, because calls recorded while the target runs can grow
  // calls_ and move its elements.
  const std::size_t slot = log_->record(std::move(pending));

  // Objects passed in go to the target as themselves, not as their recorders.
  std::vector<std::pair<std::size_t, Variant>> swapped;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // By-reference arguments stay in place so the target writes into the caller's own variables.
    if (args[i].isByRef()) continue;
    if (const ObjectPtr* object = args[i].getIf<ObjectPtr>()) {
      ObjectPtr inner = Unwrap(*object);
      if (inner != *object) {
        // The original Variant is kept so restore can put the wrapper back into the caller's span,
        // whether the target returns or throws.
        swapped.emplace_back(i, args[i]);
        args[i] = Variant(inner);
      }
    }
  }
  auto restore = [&] {
    for (auto& [i, original] : swapped) args[i] = std::move(original);
  };

  Variant result;
  try {
    result = target_->invoke(member, kind, args);
  } catch (const std::exception& e) {
    restore();
    // If the log was cleared meanwhile there is no entry to update. Either way, the original
    // exception is rethrown unchanged.
    if (RecordedCall* call = log_->entry(slot)) {
      snapshot(*call);
      call->error = e.what();
    }
    throw;
  }
  restore();

  RecordedCall* call = log_->entry(slot);
  if (!call) {  // the log was cleared meanwhile
    if (const ObjectPtr* object = result.getIf<ObjectPtr>(); object && *object)
      result = Variant(ObjectPtr(Wrap(*object, path_ + "." + std::string(member), log_)));
    return result;
  }
  snapshot(*call);
  if (const ObjectPtr* object = result.getIf<ObjectPtr>(); object && *object)
    result = Variant(ObjectPtr(Wrap(*object, call->target(), log_)));
  call->result = RenderValue(result);
  return result;
}

}  // namespace tabulo::testing
