/*
 * Loads a whole file into memory and reads it as an OLE2 compound file. parse checks the header,
 * gathers the allocation table from the header's list and the extension sectors, walks the
 * directory chain to collect the top-level entries, then loads the mini allocation table and the
 * mini stream. After that everything works on bytes_ alone: chain follows a table from a start
 * sector under a length limit, sector and readChain turn sector numbers into file offsets, and
 * readStream copies a named stream out of regular sectors or out of the mini stream, depending on
 * its size against the cutoff.
 */
#include "spreadsheet/files/xls/compound_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "base/text.h"
#include "platform/native_file.h"
#include "spreadsheet/files/xls/biff_error.h"
#include "spreadsheet/files/xls/record_reader.h"

namespace tabulo::spreadsheet::xls {

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr unsigned kMiniShift = 6;

// Sector numbers with a meaning of their own in the allocation tables.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

// Directory entry types.
constexpr std::uint8_t kStorage = 1;
constexpr std::uint8_t kStream = 2;
constexpr std::uint8_t kRoot = 5;

// No workbook stream comes near these; a damaged file may claim more.
constexpr std::uint64_t kMaxStreamSize = std::uint64_t{256} << 20;
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;

// Little-endian readers; callers only pass pointers into the 512-byte header or into a sector that
// sector() found wholly inside the file.
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t U64(const std::uint8_t* p) {
  return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

// Every structural check in parse ends here, so any malformed header, table or directory gives
// this one message.
[[noreturn]] void NotCompound() {
  throw BiffError(
      "it is not an Excel 97-2003 workbook (no valid OLE2 compound file structure; the file "
      "is damaged or of another type)");
}

// A directory entry's name: UTF-16LE, its length in bytes counting the final nul.
std::string EntryName(const std::uint8_t* entry) {
  // The byte length counts the final nul, so halving it gives code units, and the cap of 32 keeps
  // reads inside the 64-byte name field even when the length is damaged; a name of 8 characters
  // has length 18, giving 9 units, and the loop stops at the nul in unit 8.
  const std::size_t units = std::min<std::size_t>(U16(entry + 64) / 2, 32);
  std::string name;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t unit = U16(entry + 2 * i);
    if (unit == 0) break;
    // A high surrogate followed by a low one within the name forms one code point: 0xD83D then
    // 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
      const char32_t low = U16(entry + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(name, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // Any surrogate left unpaired becomes U+FFFD so the result stays valid UTF-8.
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    AppendUtf8(name, unit);
  }
  return name;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw BiffError("it is a folder, not a file");
  std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(path, "rb"));
  if (!file) {
    // errno is saved before exists() runs, since that call may change it; only a missing file gets
    // its own message, and any other open failure keeps the saved reason.
    const int error = errno;
    if (!std::filesystem::exists(path, ec)) throw BiffError("the file does not exist");
    throw BiffError("the file cannot be read (" + std::generic_category().message(error) + ")");
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    // The bytes fread returned are kept before the checks, and the size cap is tested after each
    // 64 KiB chunk, so at most one chunk past 1 GiB is held before the error.
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > kMaxFileSize)
      throw BiffError("it is larger than any Excel 97-2003 workbook (over 1 GiB)");
    // A short read means end of file or an error; ferror below tells them apart.
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get()))
    throw BiffError("the file cannot be read (" + std::generic_category().message(EIO) + ")");
  if (bytes.empty()) throw BiffError("the file is empty");
  return bytes;
}

}  // namespace

CompoundFile::CompoundFile(const std::filesystem::path& path) : bytes_(ReadWholeFile(path)) {
  parse();
}

CompoundFile::CompoundFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  // Checked before parse so an empty byte vector gets the same message as an empty file, not the
  // not-a-compound-file one.
  if (bytes_.empty()) throw BiffError("the file is empty");
  parse();
}

const std::uint8_t* CompoundFile::sector(std::uint32_t index) const {
  // The header takes the room of one sector, so sector n lies at (n + 1) << shift: with 512-byte
  // sectors sector 3 starts at 2048. A null result means the sector is not wholly inside the file.
  const std::uint64_t offset = (std::uint64_t{index} + 1) << sectorShift_;
  const std::uint64_t size = std::uint64_t{1} << sectorShift_;
  if (offset + size > bytes_.size()) return nullptr;
  return bytes_.data() + offset;
}

// The sectors of the chain from `start`, or none when it leaves `table` or runs
// longer than `limit` sectors (a loop).
std::vector<std::uint32_t> CompoundFile::chain(std::uint32_t start,
                                               const std::vector<std::uint32_t>& table,
                                               std::size_t limit) const {
  std::vector<std::uint32_t> sectors;
  // Each number is checked against the table before it is used as an index, and the limit stops a
  // chain that loops back on itself; both failures give an empty result, which callers see as too
  // few sectors.
  for (std::uint32_t at = start; at != kEndOfChain; at = table[at]) {
    if (at >= table.size() || sectors.size() >= limit) return {};
    sectors.push_back(at);
  }
  return sectors;
}

void CompoundFile::parse() {
  if (bytes_.size() < kHeaderSize ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes_.begin()))
    NotCompound();
  const std::uint8_t* header = bytes_.data();
  // A major version other than 4 is handled as version 3, whose directory sizes keep only their
  // low 32 bits below.
  version3_ = U16(header + 0x1A) != 4;
  sectorShift_ = U16(header + 0x1E);
  // Only 512- and 4096-byte sectors (shift 9 or 12) and 64-byte mini sectors (shift 6) are
  // accepted, and the other fixed field must match too.
  if (U16(header + 0x1C) != 0xFFFE || (sectorShift_ != 9 && sectorShift_ != 12) ||
      U16(header + 0x20) != kMiniShift)
    NotCompound();
  const std::size_t sectorSize = std::size_t{1} << sectorShift_;
  const std::size_t perSector = sectorSize / 4;
  // The count includes the header's sector, so it bounds table sizes, chain lengths and extension
  // hops from above.
  const std::size_t sectorCount = bytes_.size() >> sectorShift_;
  miniCutoff_ = U32(header + 0x38);

  // The allocation table's own sectors: 109 in the header, the rest in a chain of
  // extension sectors whose last entry links the next.
  const std::uint32_t fatCount = U32(header + 0x2C);
  // A table cannot occupy more sectors than the file has; this also bounds the loops that follow.
  if (fatCount == 0 || fatCount > sectorCount) NotCompound();
  std::vector<std::uint32_t> fatSectors;
  for (std::size_t i = 0; i < kHeaderFatEntries && fatSectors.size() < fatCount; ++i)
    fatSectors.push_back(U32(header + 0x4C + 4 * i));
  std::uint32_t extension = U32(header + 0x44);
  // Each extension sector holds perSector - 1 table sector numbers and, in its last slot, the next
  // extension: 127 numbers and a link with 512-byte sectors. More hops than the file has sectors
  // means the extension chain loops.
  for (std::size_t hops = 0; fatSectors.size() < fatCount; ++hops) {
    const std::uint8_t* data =
        extension == kEndOfChain || extension == kFreeSector ? nullptr : sector(extension);
    if (data == nullptr || hops > sectorCount) NotCompound();
    for (std::size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
      fatSectors.push_back(U32(data + 4 * i));
    extension = U32(data + 4 * (perSector - 1));
  }
  // The table is every entry of every listed sector, perSector apiece: 2 table sectors of 512
  // bytes give 256 entries.
  fat_.reserve(fatSectors.size() * perSector);
  for (std::uint32_t at : fatSectors) {
    const std::uint8_t* data = sector(at);
    if (data == nullptr) NotCompound();
    for (std::size_t i = 0; i < perSector; ++i) fat_.push_back(U32(data + 4 * i));
  }

  // The directory chain may be no longer than the file has sectors.
  const auto directory = chain(U32(header + 0x30), fat_, sectorCount);
  if (directory.empty()) NotCompound();
  std::vector<const std::uint8_t*> entries;
  for (std::uint32_t at : directory) {
    const std::uint8_t* data = sector(at);
    if (data == nullptr) NotCompound();
    // Each sector holds sectorSize / 128 entries, 4 for 512-byte sectors, and an entry's id is its
    // position across the whole chain, so ids index entries directly.
    for (std::size_t off = 0; off < sectorSize; off += kEntrySize) entries.push_back(data + off);
  }
  const std::uint8_t* root = entries[0];
  // Entry 0 must be the root: its child link starts the walk below and its stream holds the mini
  // stream.
  if (root[66] != kRoot) NotCompound();

  // The top level is a binary tree of siblings under the root's child.
  std::vector<bool> seen(entries.size());
  // The walk uses an explicit stack; seen keeps cyclic links from revisiting an entry, and ids
  // that are out of range are dropped rather than failing the file.
  std::vector<std::uint32_t> pending{U32(root + 76)};
  while (!pending.empty()) {
    const std::uint32_t id = pending.back();
    pending.pop_back();
    if (id == kNoEntry || id >= entries.size() || seen[id]) continue;
    seen[id] = true;
    const std::uint8_t* entry = entries[id];
    // Only storages and streams are listed, but other entries are still walked so their siblings
    // are found; children of storages are never pushed, so only the top level is collected.
    if (entry[66] == kStorage || entry[66] == kStream) {
      const std::uint64_t size = U64(entry + 120);
      top_.push_back(
          {EntryName(entry), entry[66], U32(entry + 116), version3_ ? size & 0xFFFFFFFF : size});
    }
    pending.push_back(U32(entry + 68));
    pending.push_back(U32(entry + 72));
  }

  // Small streams live in the mini stream, the root's own stream, in 64-byte
  // sectors chained through the mini allocation table.
  const std::uint64_t miniSize = version3_ ? U64(root + 120) & 0xFFFFFFFF : U64(root + 120);
  const std::uint32_t miniFatStart = U32(header + 0x3C);
  // Without a root stream of plausible size and a mini table, miniFat_ stays empty, and any small
  // stream with data then reads as damaged.
  if (miniSize > 0 && miniSize <= kMaxStreamSize && miniFatStart != kEndOfChain) {
    for (std::uint32_t at : chain(miniFatStart, fat_, sectorCount)) {
      const std::uint8_t* data = sector(at);
      // A mini-table sector outside the file ends the table there; the entries read so far are
      // kept.
      if (data == nullptr) break;
      for (std::size_t i = 0; i < perSector; ++i) miniFat_.push_back(U32(data + 4 * i));
    }
    try {
      miniStream_ = readChain(U32(root + 116), miniSize);
    } catch (const BiffError&) {
      miniFat_.clear();  // a small stream then reads as damaged, a large one still reads
    }
  }
}

// `size` bytes from the chain of whole sectors starting at `start`.
std::vector<std::uint8_t> CompoundFile::readChain(std::uint32_t start, std::uint64_t size) const {
  const std::size_t sectorSize = std::size_t{1} << sectorShift_;
  // A chain that does not loop can be no longer than the table, so the table's size serves as the
  // limit.
  const auto sectors = chain(start, fat_, fat_.size());
  // The chain needs ceil(size / sectorSize) sectors: 1000 bytes in 512-byte sectors need 2, the
  // second copying 488 bytes. Sectors beyond that are ignored by the break below.
  if (sectors.size() < (size + sectorSize - 1) / sectorSize)
    throw BiffError("a stream cannot be read completely");
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
  std::size_t done = 0;
  for (std::uint32_t at : sectors) {
    if (done == out.size()) break;
    const std::size_t step = std::min(sectorSize, out.size() - done);
    const std::uint64_t offset = (std::uint64_t{at} + 1) << sectorShift_;
    // The file's last sector may stop where its data stops.
    if (offset + step > bytes_.size()) throw BiffError("a stream cannot be read completely");
    std::memcpy(out.data() + done, bytes_.data() + offset, step);
    done += step;
  }
  return out;
}

// Names come in the directory walk's order, storages included, with no sorting and no removal of
// duplicates.
std::vector<std::string> CompoundFile::names() const {
  std::vector<std::string> result;
  for (const Entry& entry : top_) result.push_back(entry.name);
  return result;
}

std::optional<std::vector<std::uint8_t>> CompoundFile::readStream(std::string_view name) const {
  for (const Entry& entry : top_) {
    // The first stream in walk order whose name matches wins; a storage of that name is passed
    // over.
    if (entry.type != kStream || !base::EqualsIgnoreCase(entry.name, name)) continue;
    const std::string what = "its " + std::string(name) + " stream";
    if (entry.size > kMaxStreamSize)
      throw BiffError(what + " has an impossible size (the file is damaged)");
    // Built once so every failure below, including one thrown by readChain, reports the same
    // stream-specific text.
    const BiffError damaged(what + " cannot be read completely (the file is truncated or damaged)");
    // Streams at or above the cutoff live in regular sectors; smaller ones live in 64-byte mini
    // sectors inside miniStream_.
    if (entry.size >= miniCutoff_) {
      try {
        return readChain(entry.start, entry.size);
      } catch (const BiffError&) {
        throw damaged;
      }
    }
    constexpr std::size_t kMiniSize = std::size_t{1} << kMiniShift;
    // Mini sector n starts at n << 6 in miniStream_; a 100-byte stream needs 2 mini sectors,
    // copying 64 and then 36 bytes.
    const auto sectors = chain(entry.start, miniFat_, miniFat_.size());
    if (sectors.size() < (entry.size + kMiniSize - 1) / kMiniSize) throw damaged;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(entry.size));
    std::size_t done = 0;
    for (std::uint32_t at : sectors) {
      if (done == out.size()) break;
      const std::size_t step = std::min(kMiniSize, out.size() - done);
      const std::size_t offset = std::size_t{at} << kMiniShift;
      if (offset + step > miniStream_.size()) throw damaged;
      std::memcpy(out.data() + done, miniStream_.data() + offset, step);
      done += step;
    }
    return out;
  }
  // No stream has that name; a stream that is there but damaged throws instead.
  return std::nullopt;
}

}  // namespace tabulo::spreadsheet::xls
