/*
 * Reads and edits .reg text (REGEDIT4 or version 5.00 header) while keeping every line, comment
 * and spacing the file already has. Parse splits the text into lines_, remembering a byte-order
 * mark and CRLF endings. Reparse then indexes those lines into sections_: each [key] or [-key]
 * line with the line ranges of its values. Lookups go through Live, which honours later deletion
 * sections. CreateKey and Write edit lines_ directly and then call Reparse, so the indices match
 * the lines after each edit. Text joins the lines back with the remembered newline.
 */
#include "platform/reg_hive.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"

namespace tabulo::platform {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";

using base::ParseHex;
using base::Trim;  // spaces and tabs, as the file format has them
using base::TrimLeft;
using base::TrimRight;

// Keys match case-insensitively and without trailing backslashes: "Software\\Tabulo\\" and
// "software\\tabulo" give one id.
std::string KeyId(std::string_view key) {
  key = TrimRight(key, "\\");
  return base::LowerCase(key);
}

// A quoted string starting at text[0] == '"', with \\ and \" escapes. Returns the
// unescaped text and moves `text` past the closing quote.
std::string ParseQuoted(std::string_view& text, int line) {
  std::string out;
  // Index 1 skips the opening quote; the text "C:\\x"=1 (escaped backslash) yields C:\x and leaves
  // =1 in text.
  std::size_t i = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') break;
    if (c == '\\') {
      if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"'))
        throw RegHiveError(line, "a backslash in a quoted text must be written as \\\\");
      c = text[++i];
    }
    out += c;
  }
  // Reaching the end without the break means no closing quote was found.
  if (i >= text.size()) throw RegHiveError(line, "a quoted text has no closing quotation mark");
  text.remove_prefix(i + 1);
  return out;
}

std::vector<std::uint8_t> ParseHexBytes(std::string_view list, int line) {
  std::vector<std::uint8_t> bytes;
  // A blank list, as in "hex:", is zero bytes rather than an error.
  if (Trim(list).empty()) return bytes;
  while (true) {
    std::size_t comma = list.find(',');
    std::string_view token = Trim(list.substr(0, comma));
    // Tokens longer than two characters are rejected before parsing; a single digit such as "a" is
    // accepted as 0x0a.
    const std::optional<std::uint32_t> byte = token.size() <= 2 ? ParseHex(token) : std::nullopt;
    if (!byte)
      throw RegHiveError(line, "hex data must be bytes of two hex digits separated by commas");
    bytes.push_back(static_cast<std::uint8_t>(*byte));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return bytes;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // The inverse of ParseQuoted: only backslash and quote are escaped.
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// REG_SZ data that the quoted form can carry: one terminating NUL, no other NUL,
// no line breaks.
bool IsPlainText(const RegistryValue& value) {
  const auto& d = value.data;
  // The data must end in NUL; inner NULs or line breaks would not survive the one-line quoted
  // form.
  if (d.empty() || d.back() != 0) return false;
  return std::none_of(d.begin(), d.end() - 1,
                      [](std::uint8_t b) { return b == 0 || b == '\n' || b == '\r'; });
}

}  // namespace

std::vector<std::string> FormatRegValue(std::string_view name, const RegistryValue& value) {
  std::string head = name.empty() ? "@=" : Quote(name) + "=";
  // REG_SZ data failing IsPlainText falls through to the hex(N): form with its type number, so no
  // bytes are lost.
  if (value.type == reg::kSz && IsPlainText(value)) {
    // Drops the terminating NUL, which the quoted form implies.
    std::string_view text(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1);
    return {head + Quote(text)};
  }
  if (value.type == reg::kDword && value.data.size() == 4) {
    std::uint32_t number = 0;
    // Little-endian: bytes 01 00 00 00 give 1, written as "dword:00000001". Data of any other
    // length uses the hex form.
    for (int i = 0; i < 4; ++i) number |= std::uint32_t{value.data[i]} << (8 * i);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
    return {head + buffer};
  }
  char kind[24];
  // Binary values use plain "hex:"; every other type writes its number in hex, as "hex(N):".
  if (value.type == reg::kBinary)
    std::snprintf(kind, sizeof kind, "hex:");
  else
    std::snprintf(kind, sizeof kind, "hex(%x):", value.type);
  std::vector<std::string> lines;
  std::string line = head + kind;
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x", value.data[i]);
    line += byte;
    if (i + 1 < value.data.size()) {
      line += ',';
      // Checked only after a comma, so a line breaks after passing 73 characters, ending in a
      // backslash and continuing indented by two spaces; Reparse joins these lines back.
      if (line.size() > 73) {  // regedit's width: continue on an indented line
        lines.push_back(line + "\\");
        line = "  ";
      }
    }
  }
  lines.push_back(line);
  return lines;
}

RegHive RegHive::Empty() {
  RegHive hive;
  // The blank line after the header gives CreateKey a separator already in place.
  hive.lines_ = {std::string(kHeader4), ""};
  return hive;
}

RegHive RegHive::Parse(std::string_view text) {
  RegHive hive;
  if (text.starts_with(kBom)) {
    hive.bom_ = true;
    text.remove_prefix(kBom.size());
  }
  // Text that is empty, or only whitespace after the byte-order mark, parses as Empty().
  if (Trim(text).find_first_not_of("\r\n") == std::string_view::npos) return Empty();

  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
      // The newline style is taken from the first line only.
      if (hive.lines_.empty()) hive.newline_ = "\r\n";
    }
    hive.lines_.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  hive.Reparse();
  return hive;
}

void RegHive::Reparse() {
  sections_.clear();
  bool header = false;
  // i also advances inside the loop over hex continuation lines, so the outer loop skips them.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    std::string_view line = Trim(lines_[i]);
    if (line.empty() || line.starts_with(';')) continue;
    if (!header) {
      // Blank lines and comments may come before the header; the first other line must be the
      // header.
      if (line != kHeader4 && line != kHeader5)
        throw RegHiveError(lineNo, "the file must start with the line REGEDIT4");
      header = true;
      continue;
    }
    if (line.starts_with('[')) {
      if (!line.ends_with(']')) throw RegHiveError(lineNo, "a key line must end with ]");
      Section section;
      // The brackets are stripped; a leading "-" marks a deletion section.
      std::string_view key = line.substr(1, line.size() - 2);
      if (key.starts_with('-')) {
        section.deletion = true;
        key.remove_prefix(1);
      }
      if (Trim(key).empty()) throw RegHiveError(lineNo, "a key line names no key");
      section.key = KeyId(key);
      // The header's line index is where Write inserts the first value of an empty section.
      section.header = i;
      sections_.push_back(std::move(section));
      continue;
    }
    if (!line.starts_with('"') && !line.starts_with('@'))
      throw RegHiveError(lineNo, "expected a [key] line or a \"name\"=value line");
    if (sections_.empty()) throw RegHiveError(lineNo, "a value comes before any [key] line");
    // A deletion section holds no values; one after it is an error.
    if (sections_.back().deletion)
      throw RegHiveError(lineNo, "a value follows a [-key] deletion line");

    ValueEntry entry;
    // first and last span the value's lines, continuation lines included, so Write can replace
    // them all.
    entry.first = i;
    std::string_view rest = line;
    // The default value "@" keeps an empty name and spelling, matching a write with an empty name.
    if (rest.starts_with('@')) {
      rest.remove_prefix(1);
    } else {
      entry.spelling = ParseQuoted(rest, lineNo);
      entry.name = base::LowerCase(entry.spelling);
    }
    rest = TrimLeft(rest);
    if (!rest.starts_with('=')) throw RegHiveError(lineNo, "a value name must be followed by =");
    rest = Trim(rest.substr(1));

    // A "-" entry stays in the section with no value, so Read finds nothing for that name.
    if (rest == "-") {
      // deletion mark: entry.value stays empty
    } else if (rest.starts_with('"')) {
      std::string text = ParseQuoted(rest, lineNo);
      if (!Trim(rest).empty()) throw RegHiveError(lineNo, "unexpected text after a quoted value");
      entry.value = RegistryValue::Text(text);
    } else if (rest.starts_with("dword:")) {
      auto number = ParseHex(Trim(rest.substr(6)));
      if (!number) throw RegHiveError(lineNo, "dword data must be 1 to 8 hex digits");
      entry.value = RegistryValue::Dword(*number);
    } else if (rest.starts_with("hex")) {
      std::uint32_t type = reg::kBinary;
      rest.remove_prefix(3);
      if (rest.starts_with('(')) {
        std::size_t close = rest.find(')');
        // The type number is hex: "hex(7):" gives type 7, "hex(1a):" gives 26.
        auto number =
            close == std::string_view::npos ? std::nullopt : ParseHex(rest.substr(1, close - 1));
        if (!number) throw RegHiveError(lineNo, "hex(N) needs a type number N in hex");
        type = *number;
        rest.remove_prefix(close + 1);
      }
      if (!rest.starts_with(':')) throw RegHiveError(lineNo, "hex data must follow a colon");
      std::string list(rest.substr(1));
      // A trailing backslash continues the bytes on the next line.
      while (TrimRight(list).ends_with('\\')) {
        // The trailing backslash and the spaces around it are dropped before the next line is
        // appended, trimmed.
        list = std::string(TrimRight(list));
        list.pop_back();
        // Errors in continuation lines are reported at the value's first line.
        if (++i >= lines_.size())
          throw RegHiveError(lineNo, "hex data continues past the end of the file");
        list += Trim(lines_[i]);
      }
      RegistryValue value;
      value.type = type;
      value.data = ParseHexBytes(list, lineNo);
      entry.value = std::move(value);
    } else {
      throw RegHiveError(lineNo, "unknown value data (expected \"text\", dword:, hex: or hex(N):)");
    }
    entry.last = i;
    sections_.back().values.push_back(std::move(entry));
  }
  if (!header) throw RegHiveError(1, "the file must start with the line REGEDIT4");
}

// A [-key] drops every earlier section of that key, and sections after it count again: for [a],
// [-a], [a] only the third is live.
std::vector<const RegHive::Section*> RegHive::Live(std::string_view key) const {
  const std::string id = KeyId(key);
  std::vector<const Section*> live;
  for (const Section& section : sections_) {
    if (section.key != id) continue;
    if (section.deletion)
      live.clear();
    else
      live.push_back(&section);
  }
  return live;
}

bool RegHive::HasKey(std::string_view key) const {
  return !Live(key).empty();
}

std::optional<RegistryValue> RegHive::Read(std::string_view key, std::string_view name) const {
  const std::string id = base::LowerCase(name);
  std::optional<RegistryValue> found;
  // Later entries override earlier ones; a later deletion mark leaves found empty.
  for (const Section* section : Live(key))
    for (const ValueEntry& entry : section->values)
      if (entry.name == id) found = entry.value;
  return found;
}

void RegHive::CreateKey(std::string_view key) {
  // A key whose last section is a deletion is not live, so it gets a new section appended.
  if (HasKey(key)) return;
  key = TrimRight(key, "\\");
  // A blank line separates the new section unless the file already ends with one.
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
  lines_.push_back("[" + std::string(key) + "]");
  lines_.emplace_back();
  Reparse();
}

void RegHive::Write(std::string_view key, std::string_view name, const RegistryValue& value) {
  CreateKey(key);
  const std::string id = base::LowerCase(name);
  const ValueEntry* last = nullptr;
  // CreateKey above leaves at least one live section, so live.back() below exists.
  const auto live = Live(key);
  for (const Section* section : live)
    for (const ValueEntry& entry : section->values)
      if (entry.name == id) last = &entry;
  // A replaced value keeps the spelling of its name, as the registry does.
  std::vector<std::string> formatted = FormatRegValue(last ? last->spelling : name, value);
  auto at = lines_.begin();
  if (last) {
    // A replaced value is erased with its continuation lines, and the new lines go in at the same
    // place.
    at = lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(last->first),
                      lines_.begin() + static_cast<std::ptrdiff_t>(last->last) + 1);
  } else {
    const Section& section = *live.back();
    // A new value goes after the last value of the last live section, or right after its header
    // line.
    std::size_t after = section.values.empty() ? section.header : section.values.back().last;
    at = lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1;
  }
  lines_.insert(at, formatted.begin(), formatted.end());
  // Line indices in sections_ shifted with the edit; Reparse rebuilds them.
  Reparse();
}

std::string RegHive::Text() const {
  // Every line, the last included, is followed by the newline.
  std::string text = bom_ ? std::string(kBom) : std::string();
  for (const std::string& line : lines_) {
    text += line;
    text += newline_;
  }
  return text;
}

}  // namespace tabulo::platform
