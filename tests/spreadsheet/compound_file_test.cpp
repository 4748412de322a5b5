// The OLE2 container reader against files libgsf writes (an independent
// writer), whole and with their allocation tables and directory damaged.
#include "spreadsheet/files/xls/compound_file.h"

#include <gsf/gsf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/files/xls/biff_error.h"

namespace tabulo::spreadsheet::xls {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Streams = std::vector<std::pair<std::string, Bytes>>;

// Without the i / 251 term the bytes would repeat every 256, making every 512-byte sector alike,
// so a sector read from the wrong place would still pass. The term shifts each later stretch by
// one: byte 251 with seed 1 is (7781 + 1 + 1) mod 256 = 103.
Bytes Pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 31 + seed + i / 251);
  return bytes;
}

// A compound file of `streams` with sectors of `sectorSize` bytes, written by libgsf.
Bytes Compound(const Streams& streams, unsigned sectorSize = 512) {
  // Everything is written to memory, and the 64 passed with the sector size is the mini-sector
  // size.
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* root = gsf_outfile_msole_new_full(memory, sectorSize, 64);
  for (const auto& [name, bytes] : streams) {
    GsfOutput* child = gsf_outfile_new_child(root, name.c_str(), FALSE);
    gsf_output_write(child, bytes.size(), bytes.data());
    // Each child is closed before it is released so its bytes are in the container.
    gsf_output_close(child);
    g_object_unref(child);
  }
  gsf_output_close(GSF_OUTPUT(root));
  g_object_unref(root);
  // The buffer belongs to the memory output, so it is copied into result before that output is
  // released.
  const auto* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
  Bytes result(data, data + gsf_output_size(memory));
  g_object_unref(memory);
  return result;
}

// memcpy avoids unaligned access; the value comes out in host byte order.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  std::memcpy(b.data() + at, &v, 4);
}

// Byte offsets inside a version 3 file (512-byte sectors).
std::size_t SectorAt(std::uint32_t sector) {
  // The 512-byte header comes first, so sector n starts at (n + 1) * 512: sector 0 at 512, sector
  // 2 at 1536. These helpers hold only for 512-byte sectors, the default of Compound.
  return (std::size_t{sector} + 1) * 512;
}
std::size_t FirstFatSector(const Bytes& b) {
  // 0x4C holds the first entry of the header's list of allocation-table sectors.
  return SectorAt(Get32(b, 0x4C));
}
// The directory entry of the top-level stream `name`, when it is in the first
// directory sector (as in the small files below).
std::size_t EntryOf(const Bytes& b, const std::string& name) {
  // 0x30 holds the first directory sector, and entries are 128 bytes, so four fit in it.
  const std::size_t dir = SectorAt(Get32(b, 0x30));
  for (std::size_t e = dir; e < dir + 512; e += 128) {
    std::string entry;
    // Names are UTF-16LE in the entry's first 64 bytes; only the low byte of each unit is kept,
    // which is enough for the ASCII names looked up here.
    for (std::size_t i = 0; i < 64 && b[e + i] != 0; i += 2) entry += static_cast<char>(b[e + i]);
    if (entry == name) return e;
  }
  ADD_FAILURE() << "no entry " << name;
  // Returning the directory start keeps any damage inside the file even after a failed search.
  return dir;
}

// An empty result means nothing threw a BiffError, which fails the caller's search for any
// expected text.
std::string ErrorOf(const Bytes& bytes, const std::string& stream = "Workbook") {
  try {
    CompoundFile(bytes).readStream(stream);
  } catch (const BiffError& error) {
    return error.what();
  }
  return "";
}

TEST(CompoundFile, ReadsEveryStreamAsWritten) {
  // Below the 4096-byte cutoff streams live in the mini stream; 8 MB needs more
  // allocation-table sectors than the header lists.
  const Streams streams = {{"Workbook", Pattern(70000, 1)},
                           {"\x01"
                            "CompObj",
                            Pattern(100, 2)},
                           {"Edge", Pattern(4095, 3)},
                           {"Cutoff", Pattern(4096, 4)},
                           {"Empty", {}},
                           {"\xC3\x89t\xC3\xA9", Pattern(10, 5)}};
  // The same streams are written and read with 512- and with 4096-byte sectors.
  for (unsigned sectorSize : {512u, 4096u}) {
    SCOPED_TRACE(sectorSize);
    const CompoundFile file(Compound(streams, sectorSize));
    auto names = file.names();
    EXPECT_EQ(names.size(), streams.size());
    for (const auto& [name, bytes] : streams) {
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
      const auto read = file.readStream(name);
      // The name starting with \x01 has a control character, and the last name has non-ASCII UTF-8
      // bytes; each must come back under the name written.
      ASSERT_TRUE(read) << name;
      EXPECT_EQ(*read, bytes) << name;
    }
    // Stream names match in any case, and a name that is only part of a stored one finds nothing.
    EXPECT_TRUE(file.readStream("WORKBOOK"));
    EXPECT_FALSE(file.readStream("Book"));
  }
  // At 512-byte sectors 8 MiB is 16384 sectors, and at 128 entries per allocation-table sector
  // that needs 128 table sectors, more than the 109 the header itself can list.
  const Bytes big = Pattern(8 << 20, 9);
  EXPECT_EQ(CompoundFile(Compound({{"Workbook", big}})).readStream("Workbook"), big);
}

TEST(CompoundFile, DamagedTablesEndInAClearError) {
  // Workbook, at 5000 bytes, is above the cutoff and uses regular sectors, which the
  // allocation-table damage below reaches; Small, at 300 bytes, lives in the mini stream.
  const Bytes good = Compound({{"Workbook", Pattern(5000, 1)}, {"Small", Pattern(300, 2)}});
  const std::string notCompound = "no valid OLE2 compound file structure";
  const std::string incomplete = "its Workbook stream cannot be read completely";
  const struct {
    const char* what;
    void (*damage)(Bytes&);
    std::string stream;
    std::string error;
  } cases[] = {
      {"byte order", [](Bytes& b) { b[0x1C] = 0; }, "Workbook", notCompound},
      {"sector size", [](Bytes& b) { b[0x1E] = 20; }, "Workbook", notCompound},
      {"no allocation table", [](Bytes& b) { Put32(b, 0x2C, 0); }, "Workbook", notCompound},
      {"allocation table count past the file", [](Bytes& b) { Put32(b, 0x2C, 0x7FFFFFFF); },
       "Workbook", notCompound},
      {"allocation table sector past the file", [](Bytes& b) { Put32(b, 0x4C, 0x00FFFFFF); },
       "Workbook", notCompound},
      {"directory sector free", [](Bytes& b) { Put32(b, 0x30, 0xFFFFFFFF); }, "Workbook",
       notCompound},
      {"root entry of another type", [](Bytes& b) { b[SectorAt(Get32(b, 0x30)) + 66] = 2; },
       "Workbook", notCompound},
      {"stream chain loops",
       [](Bytes& b) {
         // Offset 116 of an entry holds its first sector, and the table gives four bytes to each
         // sector.
         const std::uint32_t first = Get32(b, EntryOf(b, "Workbook") + 116);
         // Pointing the first sector at itself makes a chain that never ends, which the reader
         // must stop and report as incomplete.
         Put32(b, FirstFatSector(b) + 4 * first, first);
       },
       "Workbook", incomplete},
      {"stream chain ends early",
       [](Bytes& b) {
         const std::uint32_t first = Get32(b, EntryOf(b, "Workbook") + 116);
         // The end-of-chain marker after one sector leaves 512 of the 5000 bytes, which need ten
         // sectors.
         Put32(b, FirstFatSector(b) + 4 * first, 0xFFFFFFFE);
       },
       "Workbook", incomplete},
      {"stream chain leaves the table",
       [](Bytes& b) { Put32(b, EntryOf(b, "Workbook") + 116, 0x00FFFFF0); }, "Workbook",
       incomplete},
      {"impossible size", [](Bytes& b) { Put32(b, EntryOf(b, "Workbook") + 120, 0xFFFFFFF0); },
       "Workbook", "its Workbook stream has an impossible size"},
      {"small stream past the mini stream",
       [](Bytes& b) { Put32(b, EntryOf(b, "Small") + 116, 5000); }, "Small",
       "its Small stream cannot be read completely"},
      // libgsf writes the tables after the streams.
      {"file cut in its tables", [](Bytes& b) { b.resize(b.size() - 1000); }, "Workbook",
       notCompound},
  };
  // Each case damages its own copy of good, so no damage carries into the next case. In the Small
  // case, mini sector 5000 at 64 bytes each starts 320000 bytes in, far past the mini stream.
  for (const auto& c : cases) {
    Bytes bytes = good;
    c.damage(bytes);
    const std::string error = ErrorOf(bytes, c.stream);
    // The error must contain the expected phrase; the case name and the actual text are printed on
    // a mismatch.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(CompoundFile, DirectoryLoopsAndCutsDoNotHang) {
  Bytes looped = Compound({{"Workbook", Pattern(5000, 1)}, {"Other", Pattern(10, 2)}});
  const std::size_t entry = EntryOf(looped, "Workbook");
  // The entry's place in the first directory sector is its directory ID, so self is the Workbook
  // entry's own ID.
  const std::uint32_t self = static_cast<std::uint32_t>((entry % 512) / 128);
  Put32(looped, entry + 68, self);  // its left sibling is itself
  Put32(looped, entry + 72, 0);     // its right sibling is the root
  // Sibling links leading back to the entry itself and to the root form cycles, and listing names
  // must still finish.
  EXPECT_NO_THROW(CompoundFile(looped).names());

  // Every cut of a small file is read or refused, never more.
  const Bytes good = Compound({{"Workbook", Pattern(700, 1)}});
  // Cuts are tried every 37 bytes, from empty up to short of the whole file.
  for (std::size_t size = 0; size < good.size(); size += 37) {
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    try {
      CompoundFile file(cut);
      // A cut file may be refused with a BiffError or yield no stream. If a stream does come back,
      // it must be all 700 bytes as written. Any other exception fails the test.
      if (auto stream = file.readStream("Workbook")) {
        EXPECT_EQ(*stream, Pattern(700, 1)) << size;
      }
    } catch (const BiffError&) {
    }
  }
}

}  // namespace
}  // namespace tabulo::spreadsheet::xls
