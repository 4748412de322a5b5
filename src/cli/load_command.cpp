// tabulo load: FillSheet on a new workbook of the stand-in spreadsheet, saved as .xlsx.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "automation/activation.h"
#include "automation/object.h"
#include "base/text.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/locked_file.h"
#include "cli/session.h"
#include "cli/table_references.h"
#include "contract/host_contract.h"
#include "drawing/application.h"
#include "drawing/dxf_inspect_reader.h"
#include "load/fill_sheet.h"
#include "spreadsheet/files/xlsx_writer.h"
#include "spreadsheet/objects/application.h"
#include "spreadsheet/objects/application_state.h"

namespace tabulo::cli {
namespace fs = std::filesystem;
namespace {

// Reads a whole decimal id or hexadecimal handle as an unsigned 32-bit number; for example "1A" in
// base 16 gives 26. Empty text is checked explicitly because strtoull then leaves end at the
// start, which for an empty string is also its end. A leading minus is refused because strtoull
// would negate instead of failing.
std::uint32_t ParseUnsigned(const std::string& text, int base, const std::string& option) {
  char* end = nullptr;
  // Cleared first so that ERANGE can only come from this call.
  errno = 0;
  unsigned long long value = std::strtoull(text.c_str(), &end, base);
  if (text.empty() || text[0] == '-' || end != text.c_str() + text.size() || errno == ERANGE ||
      value > 0xFFFFFFFFull)
    throw UsageError(option + " takes " + (base == 10 ? "a decimal id" : "a hexadecimal handle") +
                     ", not \"" + text + "\"");
  return static_cast<std::uint32_t>(value);
}

// Puts each table on its own indented line, for appending after a colon in a message.
std::string Listing(const std::vector<TableReference>& tables) {
  std::string text;
  for (const TableReference& t : tables) text += "\n  " + Describe(t);
  return text;
}

// The object id to load: chosen by --id, --handle or --block, or the only table.
std::uint32_t ChooseTable(const Arguments& a, const std::vector<TableReference>& tables,
                          const std::string& drawingName) {
  // Each has() counts as 0 or 1, so the sum is how many selectors were given.
  int selectors = a.has("--id") + a.has("--handle") + a.has("--block");
  if (selectors > 1) throw UsageError("choose the table with one of --id, --handle or --block");
  // An --id or --handle is returned without checking it against the tables; RunLoad names the
  // existing tables once FillSheet has failed. A handle gives the same number as an id, since the
  // id is the handle read as an unsigned number.
  if (auto id = a.value("--id")) return ParseUnsigned(*id, 10, "--id");
  if (auto handle = a.value("--handle")) return ParseUnsigned(*handle, 16, "--handle");
  if (auto block = a.value("--block")) {
    std::vector<TableReference> matches;
    for (const TableReference& t : tables)
      if (base::LowerCase(t.block) == base::LowerCase(*block)) matches.push_back(t);
    if (matches.empty())
      throw CommandError("'" + drawingName + "' has no table reference of block \"" + *block +
                         "\"" + (tables.empty() ? "" : "; its tables:" + Listing(tables)));
    if (matches.size() > 1)
      throw CommandError("block \"" + *block + "\" is inserted " + std::to_string(matches.size()) +
                         " times in '" + drawingName +
                         "'; choose one with --id:" + Listing(matches));
    return matches.front().id;
  }
  // With no selector, the drawing must hold exactly one table.
  if (tables.empty()) throw CommandError("'" + drawingName + "' holds no table to load");
  if (tables.size() > 1)
    throw CommandError("'" + drawingName + "' holds " + std::to_string(tables.size()) +
                       " tables; choose one with --id, --handle or --block:" + Listing(tables));
  return tables.front().id;
}

}  // namespace

int RunLoad(const std::vector<std::string>& args) {
  Arguments a(args, {"--id", "--handle", "--block", "-o", "--output", kWaitOption}, {"--force"});
  a.expectOperands(1, "one drawing: tabulo load DRAWING.dxf -o WORKBOOK.xlsx");
  const fs::path drawingPath = FileOperand(a.operands()[0], "drawing");
  // Arguments only refuses a repeated name, so the two spellings of the output option are checked
  // against each other here.
  if (a.has("-o") && a.has("--output")) throw UsageError("option -o is given twice (as --output)");
  auto out = a.value("-o") ? a.value("-o") : a.value("--output");
  if (!out) throw UsageError("name the workbook to write with -o WORKBOOK.xlsx");
  const fs::path outPath = FileOperand(*out, "workbook");
  // The workbook is written as .xlsx whatever it is called; another extension would
  // give a file its name misdescribes.
  if (base::LowerCase(outPath.extension().string()) != ".xlsx")
    throw UsageError("load writes .xlsx workbooks only; name the output WORKBOOK.xlsx, not '" +
                     outPath.string() + "'");
  const platform::LockPolicy locks = WaitPolicy(a, "load");
  std::error_code ec;
  // With the error code set, an output that does not exist yet is simply not equivalent, so a new
  // workbook passes.
  if (fs::equivalent(drawingPath, outPath, ec))
    throw CommandError("'" + outPath.string() + "' is the drawing to read; name another workbook");
  auto refuseExisting = [&] {
    if (fs::exists(outPath, ec) && !a.has("--force"))
      throw CommandError("'" + outPath.string() +
                         "' exists; choose another name or add --force to replace it");
  };
  // This first check runs before the drawing is read, so an existing output is refused without
  // further work.
  refuseExisting();

  auto drawing = drawing::ReadDxfToInspect(drawingPath);
  // The workbook is locked from here to its rename; a concurrent load into the
  // same name may have written it meanwhile.
  LockedFile locked(outPath, locks);
  refuseExisting();
  Session session(SettingsUse::Read, locks);
  auto drawingApp = drawing::MakeApplication(drawing);
  automation::Registration host =
      automation::RegisterActiveObject(contract::kDrawingProgId, drawingApp);
  // The tables are collected before FillSheet runs, both for the selection here and for the
  // listing if the load fails.
  const std::vector<TableReference> tables = FindTableReferences(drawingApp);
  const std::uint32_t id = ChooseTable(a, tables, drawingPath.string());

  // FillSheet writes into the active workbook of this fresh spreadsheet, which is saved only if
  // the session reports exit status 0.
  auto excel = std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook());
  load::FillSheet(excel, id);
  if (session.exitStatus() != 0) {
    // After the load's own message: the tables there are, when the id named none.
    bool isTable = false;
    // isTable tells whether the chosen id belongs to any reference found in the drawing; only when
    // it does is the load's own message left to explain the failure.
    for (const TableReference& t : tables) isTable = isTable || t.id == id;
    if (!isTable)
      std::fprintf(
          stderr, "tabulo load: '%s' has no table of id %u; %s\n", drawingPath.string().c_str(), id,
          tables.empty() ? "it holds no table" : ("its tables:" + Listing(tables)).c_str());
    std::fprintf(stderr, "tabulo load: no workbook was written.\n");
    return 1;
  }
  // The stamp taken when the lock was granted goes along for the check before the file is
  // replaced.
  spreadsheet::WriteXlsx(excel->activeWorkbook(), outPath, locked.stamp());
  std::printf("%s: table id %u written to %s\n", drawingPath.string().c_str(), id,
              outPath.string().c_str());
  return 0;
}

// Lists tables without taking a lock, since it reads the drawing and writes nothing.
int RunList(const std::vector<std::string>& args) {
  Arguments a(args, {}, {"--json"});
  a.expectOperands(1, "one drawing: tabulo list DRAWING.dxf");
  const fs::path drawingPath = FileOperand(a.operands()[0], "drawing");
  auto drawing = drawing::ReadDxfToInspect(drawingPath);
  auto drawingApp = drawing::MakeApplication(drawing);
  std::vector<TableReference> tables = FindTableReferences(drawingApp);
  if (a.has("--json")) {
    std::fputs(TablesAsJson(tables).c_str(), stdout);
    return 0;
  }
  if (tables.empty()) {
    // Prints the operand as typed rather than the checked path.
    std::printf("%s holds no table.\n", a.operands()[0].c_str());
    return 0;
  }
  std::printf("%10s  %-8s  %-14s  %s  %s  %s\n", "id", "handle", "block", "insertion point",
              "scale", "rows x columns");
  for (const TableReference& t : tables) std::printf("%s\n", Describe(t).c_str());
  std::printf("(id: the reference's handle as an unsigned 32-bit number, for tabulo load --id)\n");
  return 0;
}

}  // namespace tabulo::cli
