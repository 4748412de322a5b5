/*
 * Reads and writes an object's extended data: the tags from XDataBegin to the end of the record,
 * split into one run per application, each opened by a 1001 tag naming it. SetXData turns parallel
 * code and value arrays into runs through ItemRuns, which checks each item with AppendItem and
 * keeps a brace depth across the items. It then merges those runs over the existing ones by
 * case-insensitive name, checks the total with XDataSize, and only after that rewrites the
 * record's tail. GetXData walks the same runs back, turning each tag or point triple into a
 * Variant with ItemValue.
 */
#include "drawing/xdata.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "automation/error.h"
#include "base/text.h"
#include "drawing/text_codec.h"

namespace tabulo::drawing {
namespace {

using automation::Array;
using automation::Error;
using automation::Variant;
using automation::VarKind;

constexpr std::size_t kMaxXDataString = 255;  // bytes, as the host allows
// Largest 1004 item in decoded bytes; as stored it is up to 254 hex digits.
constexpr std::size_t kMaxXDataBinary = 127;

// These are the x tags of the point types; the matching y and z tags carry code + 10 and code +
// 20, so 1011 pairs with 1021 and 1031.
bool IsPointCode(int code) {
  return code >= 1010 && code <= 1013;
}

// One application's run of tags: [begin, end) starting with its 1001 tag.
struct AppRun {
  std::string name;
  std::size_t begin, end;
};

// Each run ends where the next 1001 tag begins, and the last one ends at the end of the record;
// tags before XDataBegin are never looked at. With 1001 tags at 5 and 9 among 12 tags the runs are
// [5, 9) and [9, 12). A name met twice gives two runs.
std::vector<AppRun> AppRuns(const Tags& tags) {
  std::vector<AppRun> runs;
  for (std::size_t i = XDataBegin(tags); i < tags.size(); ++i) {
    if (tags[i].code == 1001) {
      if (!runs.empty()) runs.back().end = i;
      runs.push_back(AppRun{std::string(tags.value(i)), i, tags.size()});
    }
  }
  return runs;
}

// Two upper-case digits per element, high nibble first: the element 171 gives AB.
std::string HexOf(const Array& bytes) {
  std::string hex;
  for (const Variant& item : bytes.items) {
    auto byte = item.toUInt8();
    hex += base::kUpperHexDigits[byte >> 4];
    hex += base::kUpperHexDigits[byte & 15];
  }
  return hex;
}

// The tags for one item; throws Error for a value the code does not take.
void AppendItem(Tags& out, int code, const Variant& value, int& braceDepth) {
  const Variant& v = value.deref();
  switch (code) {
    case 1000:
    case 1003: {
      // Group 1000 is measured after EncodeStoredText, so the 255-byte limit applies to the stored
      // form; 1003 is stored as given.
      std::string text = code == 1000 ? EncodeStoredText(v.toString()) : v.toString();
      if (text.size() > kMaxXDataString)
        throw Error("Invalid argument: an extended data string (group code " +
                    std::to_string(code) + ") is limited to 255 bytes.");
      out.push_back({code, std::move(text)});
      return;
    }
    case 1002: {
      std::string brace = v.toString();
      // The depth lives in the caller and runs across all items; ItemRuns requires it to be zero
      // at each 1001 and at the end. A closing brace at depth zero, or any other string, throws.
      if (brace == "{")
        ++braceDepth;
      else if (brace == "}" && braceDepth > 0)
        --braceDepth;
      else
        throw Error("Invalid argument: group code 1002 takes a balanced \"{\" or \"}\".");
      out.push_back({code, brace});
      return;
    }
    case 1004: {
      // Either an array of bytes or a hex string is taken. The check needs an even count of hex
      // digits and at most 127 decoded bytes: 254 digits pass, 256 throw.
      std::string hex = v.kind() == VarKind::Array ? HexOf(v.toArray()) : v.toString();
      bool valid = hex.size() % 2 == 0 &&
                   std::ranges::all_of(hex, [](char ch) { return base::HexDigit(ch) >= 0; });
      if (!valid || hex.size() / 2 > kMaxXDataBinary)
        throw Error("Invalid argument: group code 1004 takes up to 127 bytes of binary data.");
      out.push_back({code, hex});
      return;
    }
    case 1005: {
      std::string handle = v.toString();
      if (!ParseHandle(handle))
        throw Error("Invalid argument: group code 1005 takes a handle, not \"" + handle + "\".");
      out.push_back({code, handle});
      return;
    }
    case 1040:
    case 1041:
    case 1042:
      out.push_back({code, FormatReal(v.toDouble())});
      return;
    case 1070:
      out.push_back({code, std::to_string(v.toInt16())});
      return;
    case 1071:
      out.push_back({code, std::to_string(v.toInt32())});
      return;
    default:
      // One point value becomes three tags: for 1010 they are 1010, 1020 and 1030, holding x, y
      // and z.
      if (IsPointCode(code)) {
        automation::Point3 p = automation::ToPoint(v);
        out.push_back({code, FormatReal(p.x)});
        out.push_back({code + 10, FormatReal(p.y)});
        out.push_back({code + 20, FormatReal(p.z)});
        return;
      }
      throw Error("Invalid argument: " + std::to_string(code) +
                  " is not a group code of extended data.");
  }
}

// An integer item as the file has it. A value past the type's range (a damaged or
// crafted file) is held at the nearest end: converting it would be undefined.
template <typename Integer>
Integer StoredInteger(std::string_view text) {
  // Unparsable text and NaN give 0; otherwise the cast truncates the clamped value toward zero, so
  // 40000 read as int16 gives 32767 and -1.7 gives -1.
  const double value = ParseReal(text).value_or(0.0);
  if (std::isnan(value)) return 0;
  return static_cast<Integer>(std::clamp(value, double{std::numeric_limits<Integer>::min()},
                                         double{std::numeric_limits<Integer>::max()}));
}

// The index is in and out: for a point it is left on the last tag read, so the caller's loop steps
// past the y and z tags. Codes 1001, 1002, 1003 and 1005 come back as their stored text.
Variant ItemValue(const Tags& tags, std::size_t& i) {
  const TagView tag = tags[i];
  switch (tag.code) {
    case 1000:
      return Variant(DecodeStoredText(tag.value));
    case 1040:
    case 1041:
    case 1042:
      return Variant(ParseReal(tag.value).value_or(0.0));
    case 1070:
      return Variant(StoredInteger<std::int16_t>(tag.value));
    case 1071:
      return Variant(StoredInteger<std::int32_t>(tag.value));
    case 1004: {
      // Each pair of hex digits becomes one byte; a trailing odd digit is dropped, so 0AF gives
      // the single byte 10.
      Array bytes{VarKind::UInt8, 0, {}};
      for (std::size_t k = 0; k + 1 < tag.value.size(); k += 2)
        bytes.items.emplace_back(
            static_cast<std::uint8_t>(std::stoi(std::string(tag.value.substr(k, 2)), nullptr, 16)));
      return Variant(std::move(bytes));
    }
    default:
      if (IsPointCode(tag.code)) {
        // Y and z are taken only from the tags right after x, with code + 10 and then code + 20;
        // any missing axis stays 0, so a 1011 followed by a lone 1021 yields z = 0.
        double xyz[3] = {ParseReal(tag.value).value_or(0.0), 0, 0};
        for (int axis = 1; axis < 3; ++axis)
          if (i + 1 < tags.size() && tags[i + 1].code == tag.code + 10 * axis)
            xyz[axis] = ParseReal(tags.value(++i)).value_or(0.0);
        return Variant(automation::MakePoint(xyz[0], xyz[1], xyz[2]));
      }
      return Variant(std::string(tag.value));
  }
}

}  // namespace

// Each item counts one type byte plus its value size, and 1001 tags add nothing. A 1000 string ABC
// adds 1 + 1 + 3 = 5, a 1070 integer adds 3, and a point adds 25 for its three tags. Codes not
// listed count their stored text length.
std::size_t XDataSize(const Tags& tags, std::size_t begin, std::size_t end) {
  std::size_t size = 0;
  for (std::size_t i = begin; i < end; ++i) {
    int code = tags[i].code;
    if (code == 1001) continue;
    if (code >= 1020 && code <= 1039) continue;  // y and z of a point counted with its x
    std::size_t value = 0;
    if (code == 1000)
      value = 1 + tags[i].value.size();
    else if (code == 1002)
      value = 1;
    else if (code == 1003 || code == 1005)
      value = 8;
    else if (code == 1004)
      value = 1 + tags[i].value.size() / 2;
    else if (IsPointCode(code))
      value = 24;
    else if (code >= 1040 && code <= 1042)
      value = 8;
    else if (code == 1070)
      value = 2;
    else if (code == 1071)
      value = 4;
    else
      value = tags[i].value.size();
    size += 1 + value;
  }
  return size;
}

namespace {

// The new data, one run of tags per application, as setxdata would store it; with
// a drawing, every application must be registered in it. Throws Error for arrays
// that are not extended data.
std::vector<std::pair<std::string, Tags>> ItemRuns(const Drawing* drawing, const Array& codes,
                                                   const Array& values) {
  // The arrays are parallel: item i is codes[i] with values[i]. Duplicate application names give
  // separate runs. With a null drawing the registration check is skipped, and any item before the
  // first 1001 throws.
  if (codes.items.size() != values.items.size())
    throw Error(
        "Invalid argument: the group code and value arrays of extended data differ in "
        "length.");
  if (codes.items.empty()) throw Error("Invalid argument: the extended data is empty.");

  std::vector<std::pair<std::string, Tags>> runs;
  int braceDepth = 0;
  for (std::size_t i = 0; i < codes.items.size(); ++i) {
    int code = codes.items[i].toInt32();
    const Variant& value = values.items[i];
    if (code == 1001) {
      if (braceDepth != 0) throw Error("Invalid argument: unbalanced braces (group code 1002).");
      std::string app = value.toString();
      if (drawing && !drawing->HasAppId(app))
        throw Error("Invalid application name in 1001 group: \"" + app +
                    "\" is not registered in the drawing (RegisteredApplications.Add).");
      runs.emplace_back(app, Tags{{1001, app}});
      continue;
    }
    if (runs.empty())
      throw Error(
          "Invalid argument: extended data must start with group code 1001 and the "
          "application name.");
    AppendItem(runs.back().second, code, value, braceDepth);
  }
  if (braceDepth != 0) throw Error("Invalid argument: unbalanced braces (group code 1002).");
  return runs;
}

}  // namespace

// Passes no drawing, so unregistered names are counted rather than refused.
std::size_t XDataSize(const Array& codes, const Array& values) {
  std::size_t size = 0;
  for (const auto& run : ItemRuns(nullptr, codes, values))
    size += XDataSize(run.second, 0, run.second.size());
  return size;
}

void SetXData(Drawing& drawing, Record& record, const Variant& codesArg, const Variant& valuesArg) {
  // All checks on the arrays run here, before the record is touched.
  const std::vector<std::pair<std::string, Tags>> runs =
      ItemRuns(&drawing, codesArg.toArray(), valuesArg.toArray());

  // Other applications' data stays; each named application's data is replaced.
  Tags merged;
  Tags& tags = record.tags;
  // used[k] makes each new run land once, at the place of the first existing run of that name.
  // Later existing runs with that name are dropped, and new runs that match none follow at the end
  // in array order. Existing A, B with new b, C gives A, b, C.
  std::vector<bool> used(runs.size(), false);
  for (const AppRun& run : AppRuns(tags)) {
    bool replaced = false;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      if (!EqualsIgnoreCase(runs[k].first, run.name)) continue;
      if (!used[k]) merged.append(runs[k].second);
      used[k] = true;
      replaced = true;
    }
    if (!replaced) merged.append(tags, run.begin, run.end);
  }
  for (std::size_t k = 0; k < runs.size(); ++k)
    if (!used[k]) merged.append(runs[k].second);

  // The size is checked on the merged result before truncating, so a throw leaves the record as it
  // was.
  std::size_t size = XDataSize(merged, 0, merged.size());
  if (size > kXDataCapacity)
    throw Error("Extended data too large: the object's extended data would take " +
                std::to_string(size) + " bytes, more than the " + std::to_string(kXDataCapacity) +
                " bytes an object can hold.");
  // Only the tail from XDataBegin is replaced; the tags before it stay in place.
  tags.truncate(XDataBegin(tags));
  tags.append(merged);
}

bool GetXData(const Record& record, std::string_view app, Array& codes, Array& values) {
  // Both outputs are replaced by empty arrays first, so a false return leaves them empty.
  codes = Array{VarKind::Int16, 0, {}};
  values = Array{VarKind::Empty, 0, {}};
  const Tags& tags = record.tags;
  for (const AppRun& run : AppRuns(tags)) {
    // An empty app matches every run; names compare without case, and all matching runs are
    // concatenated.
    if (!app.empty() && !EqualsIgnoreCase(run.name, app)) continue;
    for (std::size_t i = run.begin; i < run.end; ++i) {
      int code = tags[i].code;
      // A point contributes only its x code here, since ItemValue moves i past its y and z tags:
      // 1001, 1010, 1020, 1030 give the codes 1001 and 1010.
      codes.items.emplace_back(static_cast<std::int16_t>(code));
      values.items.push_back(ItemValue(tags, i));
    }
  }
  return !codes.items.empty();
}

}  // namespace tabulo::drawing
