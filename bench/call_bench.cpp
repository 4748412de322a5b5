// One late-bound call in process: a member looked up by name (in the caller's
// spelling, which differs in case from the declaration) with two arguments,
// through the fluent helper as the engine makes it. items/s counts calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/dispatch.h"
#include "automation/object.h"
#include "generated_sheet.h"
#include "heap_counter.h"
#include "spreadsheet/objects/application.h"

namespace tabulo::bench {
namespace {

using automation::CallKind;
using automation::Dispatch;
using automation::MemberTable;
using automation::Variant;

// A small object with a member table, as the stand-ins declare theirs.
class Grid : public automation::Object {
 public:
  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    return Members().invoke(*this, "Grid", member, kind, args);
  }

 private:
  static const MemberTable<Grid>& Members() {
    static const MemberTable<Grid> table = [] {
      MemberTable<Grid> t;
      t.add("Item", [](Grid&, CallKind, std::span<Variant> args) {
        automation::ExpectArgs("Item", args, 2, 2);
        return Variant(args[0].toInt32() * 1000 + args[1].toInt32());
      });
      t.add("Count", [](Grid&, CallKind, std::span<Variant>) { return Variant(100); });
      t.add("Rows", [](Grid&, CallKind, std::span<Variant>) { return Variant(10); });
      t.add("Columns", [](Grid&, CallKind, std::span<Variant>) { return Variant(10); });
      return t;
    }();
    return table;
  }
};

void BM_LateBoundCall(benchmark::State& state) {
  Dispatch grid(automation::ObjectPtr(std::make_shared<Grid>()));
  HeapMeter heap;
  std::int32_t r = 1;
  heap.Start();
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid.call("item", r, 7).toInt32());
    r = r % 1000 + 1;
  }
  heap.Stop();
  state.SetItemsProcessed(state.iterations());
  heap.Report(state);
}
BENCHMARK(BM_LateBoundCall);

// The same on the stand-in spreadsheet: cells.item(r, c) gives a new range object.
void BM_SheetCellsItem(benchmark::State& state) {
  auto excel = std::make_shared<spreadsheet::Application>(MakeFormattedSheet(10, 10));
  Dispatch cells = Dispatch(automation::ObjectPtr(excel)).get("activesheet").get("cells");
  HeapMeter heap;
  std::int32_t r = 1;
  heap.Start();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cells.call("item", r, 7));
    r = r % 1000 + 1;
  }
  heap.Stop();
  state.SetItemsProcessed(state.iterations());
  heap.Report(state);
}
BENCHMARK(BM_SheetCellsItem);

}  // namespace
}  // namespace tabulo::bench
