// File readers and the DXF writer on the shared corpus files: ReadXlsx, ReadXls,
// ReadDxf, InspectDxf and WriteDxf, one benchmark per file. bytes/s counts the file's size;
// items/s counts cells (workbooks) or records (drawings).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "drawing/drawing.h"
#include "drawing/dxf_inspect_reader.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "heap_counter.h"
#include "spreadsheet/files/xls_reader.h"
#include "spreadsheet/files/xlsx_reader.h"

namespace tabulo::bench {
namespace {
namespace fs = std::filesystem;

// Counts model-space entities, table entries, each block's entities and section records; the three
// DXF benchmarks report this as their items.
std::int64_t RecordCount(const drawing::Drawing& drawing) {
  std::int64_t records = static_cast<std::int64_t>(drawing.entities.size());
  for (const drawing::Table& table : drawing.tables)
    records += static_cast<std::int64_t>(table.entries.size());
  for (const drawing::BlockPtr& block : drawing.blocks)
    records += static_cast<std::int64_t>(block->EntityCount());
  for (const drawing::Section& section : drawing.sections)
    records += static_cast<std::int64_t>(section.records.size());
  return records;
}

template <class Read, class Count>
void BenchRead(benchmark::State& state, const fs::path& file, Read read, Count count) {
  // A file the reader refuses (an older format, say) is reported, not timed.
  try {
    // An untimed first read: a file the reader throws on is skipped with the exception's text
    // before any measuring starts.
    read(file);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  // Only the read call lies between Start and Stop, so the heap counters leave out the counting
  // below.
  HeapMeter heap;
  std::int64_t items = 0;
  for (auto _ : state) {
    heap.Start();
    auto result = read(file);
    heap.Stop();
    // Counting runs with timing paused, and DoNotOptimize keeps the result from being discarded as
    // unused.
    state.PauseTiming();
    // Overwritten on each pass; the file does not change, so the last count stands for every
    // iteration.
    items = count(result);
    benchmark::DoNotOptimize(result);
    state.ResumeTiming();
  }
  // Bytes are the file's size on disk, once per iteration, not the size of what was built from it.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
  state.SetItemsProcessed(state.iterations() * items);
  heap.Report(state);
}

void BM_ReadXlsx(benchmark::State& state, const fs::path& file) {
  BenchRead(state, file, spreadsheet::ReadXlsx, [](const spreadsheet::Workbook& book) {
    return static_cast<std::int64_t>(spreadsheet::CellCount(book));
  });
}

void BM_ReadXls(benchmark::State& state, const fs::path& file) {
  BenchRead(state, file, spreadsheet::ReadXls, [](const spreadsheet::Workbook& book) {
    return static_cast<std::int64_t>(spreadsheet::CellCount(book));
  });
}

void BM_ReadDxf(benchmark::State& state, const fs::path& file) {
  BenchRead(state, file, drawing::ReadDxf,
            [](const std::shared_ptr<drawing::Drawing>& d) { return RecordCount(*d); });
}

// The reader of tabulo list and load: the file streamed, the blocks' entities
// left in it (counted, not read back).
void BM_InspectDxf(benchmark::State& state, const fs::path& file) {
  BenchRead(state, file, drawing::ReadDxfToInspect,
            [](const std::shared_ptr<drawing::Drawing>& d) { return RecordCount(*d); });
}

void BM_WriteDxf(benchmark::State& state, const fs::path& file) {
  // Read once, outside the loop, so only the writing is timed.
  const std::shared_ptr<drawing::Drawing> drawing = drawing::ReadDxf(file);
  // The process id and the source name keep this target apart from other processes and from the
  // other corpus files.
  const fs::path target =
      fs::temp_directory_path() /
      ("tabulo-bench-" + std::to_string(::getpid()) + "-" + file.filename().string());
  HeapMeter heap;
  for (auto _ : state) {
    heap.Start();
    drawing::WriteDxf(*drawing, target);
    heap.Stop();
  }
  // Here bytes are the size of the written file, not of the source.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(target)));
  state.SetItemsProcessed(state.iterations() * RecordCount(*drawing));
  heap.Report(state);
  // The error_code overload, so a failed removal does not throw after the results are reported.
  std::error_code ignored;
  fs::remove(target, ignored);
}

// One benchmark per corpus file, by extension, in name order.
int RegisterCorpus(const fs::path& corpus) {
  std::error_code error;
  std::vector<fs::path> files;
  // With an error_code the iterator does not throw; a folder that cannot be listed yields no
  // entries and sets error.
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  if (error) {
    std::fprintf(stderr, "readers_bench: cannot list the corpus folder %s: %s\n",
                 corpus.string().c_str(), error.message().c_str());
    // Returning 0 makes main print its own message as well and exit with 1.
    return 0;
  }
  // Sorting the paths fixes the registration order to name order.
  std::sort(files.begin(), files.end());
  using Bench = void (*)(benchmark::State&, const fs::path&);
  // The outer loop runs over extensions, so all .xlsx benchmarks come first, then .xls, then .dxf;
  // each .dxf file gets three, in ReadDxf, InspectDxf, WriteDxf order.
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, Bench>>>> table = {
      {".xlsx", {{"ReadXlsx", BM_ReadXlsx}}},
      {".xls", {{"ReadXls", BM_ReadXls}}},
      {".dxf", {{"ReadDxf", BM_ReadDxf}, {"InspectDxf", BM_InspectDxf}, {"WriteDxf", BM_WriteDxf}}},
  };
  int registered = 0;
  for (const auto& [extension, benches] : table)
    for (const fs::path& file : files)
      if (file.extension() == extension)
        for (const auto& [name, bench] : benches) {
          // Names read like "ReadXlsx/book.xlsx"; the path is passed along as the function's
          // second argument on each run.
          benchmark::RegisterBenchmark((name + "/" + file.filename().string()).c_str(), bench, file)
              ->Unit(benchmark::kMillisecond);
          ++registered;
        }
  return registered;
}

}  // namespace
}  // namespace tabulo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Flags the library did not take end the program before any benchmark is registered.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // TABULO_CORPUS, when set, takes the place of the build's TABULO_CORPUS_DIR.
  const char* corpus = std::getenv("TABULO_CORPUS");
  if (tabulo::bench::RegisterCorpus(corpus ? corpus : TABULO_CORPUS_DIR) == 0) {
    std::fprintf(stderr, "readers_bench: no .xlsx, .xls or .dxf file in %s\n",
                 corpus ? corpus : TABULO_CORPUS_DIR);
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
