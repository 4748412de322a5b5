// Fault-injection sweeps over whole commands: one representative export, load,
// Options(1) and SetMenu, with each call of the clean run failing in turn. After
// every run: nothing escaped (the exports are noexcept: an escape would end the
// test program), the user saw what the failure table gives, the progress window
// is gone, the spreadsheet was told to quit (export) or made visible (load), and
// the same command runs clean right after.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "automation/activation.h"
#include "automation/dispatch.h"
#include "contract/host_contract.h"
#include "drawing/application.h"
#include "export/export_sheet.h"
#include "export/import_xls.h"
#include "export/table_data.h"
#include "fault_sweep.h"
#include "host/menu_command.h"
#include "host/options_command.h"
#include "host/options_form.h"
#include "host/progress_form.h"
#include "host/settings_store.h"
#include "load/fill_sheet.h"
#include "platform/registry_memory.h"
#include "platform/ui_recording.h"
#include "spreadsheet/files/workbook_file.h"
#include "spreadsheet/objects/application.h"
#include "support/recording_object.h"

namespace tabulo::reliability {
namespace {

using automation::Dispatch;
using automation::ObjectPtr;
using automation::Variant;
using ::testing::AnyOf;
using testing::CallLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RecordingObject;

const std::string kExportBox = "ErrorBox: " + std::string(exporting::kExportError);
const std::string kAttachBox = "ErrorBox: " + std::string(exporting::kAttachError);
const std::string kLoadBox = std::string("ErrorBox: ") + load::kLoadFailedMessage;

// A sheet with what the export works hardest on: merged areas, borders of
// several styles and colours, wrapped and aligned texts, number formats.
spreadsheet::Workbook Representative() {
  return spreadsheet::ReadWorkbookFile(std::string(TABULO_SOURCE_DIR) + "/examples/example.xlsx");
}

// A spreadsheet's workbook reader that opens `book` whatever the path.
spreadsheet::WorkbookReader Opening(const spreadsheet::Workbook& book) {
  return [book](const std::string&) { return book; };
}

std::string InjectedText(std::size_t k) {
  return "injected failure of call " + std::to_string(k);
}

class CommandSweep : public ::testing::Test {
 protected:
  ~CommandSweep() override { EXPECT_EQ(host::frmProgress, nullptr); }

  std::size_t Count(const std::string& entry) const {
    const auto& entries = ui->entries();
    return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const std::string& e : ui->entries())
      if (e.starts_with("ErrorBox: ") || e.starts_with("MessageBox: ")) boxes.push_back(e);
    return boxes;
  }
  void ExpectProgressWindowGone() const {
    EXPECT_EQ(host::frmProgress, nullptr);
    EXPECT_EQ(Count("Progress: destroy"), ui->EntriesStartingWith("Progress: create").size());
  }
  // Starts the next run: no faults, empty logs; call k fails (none when 0).
  void Arm(std::size_t k) {
    ui->Clear();
    log->clear();
    log->clearFaults();
    if (k) log->failCall(k, InjectedText(k));
  }

  std::shared_ptr<platform::RecordingUi> ui = std::make_shared<platform::RecordingUi>();
  platform::ScopedUi scopedUi{ui};
  std::shared_ptr<platform::MemoryRegistry> registry = std::make_shared<platform::MemoryRegistry>();
  platform::ScopedRegistry scopedRegistry{registry};
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
};

// The table data of `reference` under "Tabulo" (its type codes; empty when none).
std::vector<Variant> TableDataCodes(const Dispatch& reference) {
  Variant codes, values;
  std::vector<Variant> args{Variant("Tabulo"), Variant::RefTo(codes), Variant::RefTo(values)};
  reference.invoke("getxdata", args);
  return codes.isEmpty() ? std::vector<Variant>{} : codes.toArray().items;
}

TEST_F(CommandSweep, ExportSurvivesEveryCallFailingInTurn) {
  const spreadsheet::Workbook book = Representative();
  std::shared_ptr<drawing::Application> acad;
  std::shared_ptr<spreadsheet::Application> excel;
  std::size_t firstDrawingCall = 0;

  auto run = [&](std::size_t k) {
    acad = drawing::MakeApplication();
    {
      // An earlier table whose reference was erased: the export deletes its block.
      automation::Registration host =
          automation::RegisterActiveObject(contract::kDrawingProgId, acad);
      exporting::ExportSheetToDrawing(std::make_shared<spreadsheet::Application>(book), 0, 0, 0);
      Dispatch modelSpace = Dispatch(ObjectPtr(acad)).get("activedocument").get("modelspace");
      modelSpace.get("item", 0).call("delete");
    }
    Arm(k);
    automation::Registration host = automation::RegisterActiveObject(
        contract::kDrawingProgId, RecordingObject::Wrap(acad, "acad", log));
    automation::Registration factory =
        automation::RegisterFactory(contract::kSpreadsheetProgId, [&] {
          excel = std::make_shared<spreadsheet::Application>(Opening(book));
          return ObjectPtr(RecordingObject::Wrap(excel, "excel", log));
        });
    ui->QueueFileDialogAnswer("/data/sweep.xls");
    exporting::ImportXls(100, 50, 0);
    if (k == 0) {
      const auto& calls = log->calls();
      for (std::size_t i = 0; i < calls.size() && !firstDrawingCall; ++i)
        if (calls[i].path.starts_with("acad")) firstDrawingCall = i + 1;
    }
    return log->calls().size();
  };
  auto check = [&](std::size_t k) {
    ExpectProgressWindowGone();
    EXPECT_TRUE(log->called("quit")) << "the spreadsheet instance was not told to quit";
    const std::vector<std::string> boxes = Boxes();
    EXPECT_THAT(boxes,
                AnyOf(IsEmpty(), ElementsAre(kExportBox), ElementsAre(kAttachBox, kExportBox)));
    Dispatch modelSpace = Dispatch(ObjectPtr(acad)).get("activedocument").get("modelspace");
    const std::int32_t references = modelSpace.get("count").toInt32();
    if (k == 0 || (boxes.empty() && k >= firstDrawingCall)) {
      // Reported as success, or a failure the table lets pass silently (one cell's
      // work, an old block's deletion): a whole table reference with its data.
      ASSERT_EQ(references, 1) << "a silent failure left no table\n" << log->dump();
      EXPECT_FALSE(TableDataCodes(modelSpace.get("item", 0)).empty())
          << "a silent failure left a table without table data";
    } else if (boxes.empty()) {
      EXPECT_EQ(references, 0) << "a failure before the drawing side changed the drawing";
    }
    if (k == 0) {
      EXPECT_THAT(boxes, IsEmpty()) << log->dump();
      return;
    }
    // The next command on the same drawing runs clean.
    Arm(0);
    automation::Registration host =
        automation::RegisterActiveObject(contract::kDrawingProgId, acad);
    automation::Registration factory = automation::RegisterFactory(
        contract::kSpreadsheetProgId,
        [&] { return ObjectPtr(std::make_shared<spreadsheet::Application>(Opening(book))); });
    ui->QueueFileDialogAnswer("/data/again.xls");
    exporting::ImportXls(0, 0, 0);
    EXPECT_THAT(Boxes(), IsEmpty());
    ExpectProgressWindowGone();
    EXPECT_EQ(modelSpace.get("count").toInt32(), references + 1);
  };
  const SweepCounts counts = Sweep("export sweep", run, check);
  EXPECT_EQ(counts.survived, counts.injected);
}

TEST_F(CommandSweep, LoadSurvivesEveryCallFailingInTurn) {
  const spreadsheet::Workbook book = Representative();
  auto acad = drawing::MakeApplication();
  std::uint32_t id = 0;
  {
    automation::Registration host =
        automation::RegisterActiveObject(contract::kDrawingProgId, acad);
    exporting::ExportSheetToDrawing(std::make_shared<spreadsheet::Application>(book), 0, 0, 0);
    Dispatch modelSpace = Dispatch(ObjectPtr(acad)).get("activedocument").get("modelspace");
    id = static_cast<std::uint32_t>(modelSpace.get("item", 0).get("ObjectID").toInt32());
  }
  std::shared_ptr<spreadsheet::Application> excel;
  auto run = [&](std::size_t k) {
    Arm(k);
    automation::Registration host = automation::RegisterActiveObject(
        contract::kDrawingProgId, RecordingObject::Wrap(acad, "acad", log));
    excel = std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook());
    load::FillSheet(RecordingObject::Wrap(excel, "excel", log), id);
    return log->calls().size();
  };
  auto check = [&](std::size_t k) {
    ExpectProgressWindowGone();
    bool toldVisible = false;
    for (const auto& call : log->callsTo("visible"))
      if (call.isPut() && call.putValue().toBool()) toldVisible = true;
    EXPECT_TRUE(toldVisible) << "the spreadsheet was not made visible";
    if (k == 0) {
      EXPECT_THAT(Boxes(), IsEmpty()) << log->dump();
      return;
    }
    EXPECT_THAT(Boxes(), ElementsAre(kLoadBox));
    Arm(0);
    automation::Registration host =
        automation::RegisterActiveObject(contract::kDrawingProgId, acad);
    load::FillSheet(std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook()), id);
    EXPECT_THAT(Boxes(), IsEmpty());
    ExpectProgressWindowGone();
  };
  const SweepCounts counts = Sweep("load sweep", run, check);
  EXPECT_EQ(counts.survived, counts.injected);
}

TEST_F(CommandSweep, SetMenuSurvivesEveryCallFailingInTurn) {
  registry->Set(host::kSettingsKey, host::kPathValue,
                platform::RegistryValue::Text(std::string(TABULO_SOURCE_DIR) + "/install/"));
  std::shared_ptr<drawing::Application> acad;
  std::vector<testing::RecordedCall> calls;
  auto run = [&](std::size_t k) {
    Arm(k);
    acad = drawing::MakeApplication();
    automation::Registration host = automation::RegisterActiveObject(
        contract::kDrawingProgId, RecordingObject::Wrap(acad, "acad", log));
    host::InstallMenu();
    calls = log->calls();
    return calls.size();
  };
  auto check = [&](std::size_t k) {
    if (k == 0) {
      EXPECT_THAT(Boxes(), IsEmpty()) << log->dump();
      return;
    }
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << log->dump();
    // The failure's own text; a group that failed to load is reported by the
    // insert step that needs it.
    const std::string& member = calls[k - 1].member;
    if (member != "menugroups" && member != "load")
      EXPECT_EQ(boxes[0], "MessageBox: " + InjectedText(k));
    else
      EXPECT_THAT(boxes[0], ::testing::HasSubstr(InjectedText(k)));
    Arm(0);
    acad = drawing::MakeApplication();
    automation::Registration host =
        automation::RegisterActiveObject(contract::kDrawingProgId, acad);
    host::InstallMenu();
    EXPECT_THAT(Boxes(), IsEmpty());
  };
  const SweepCounts counts = Sweep("SetMenu sweep", run, check);
  EXPECT_EQ(counts.survived, counts.injected);
}

// Options(1) makes no automation call: its calls are the settings store's, each
// of which fails in turn here (an open that is refused, a read or write that
// throws).
class FaultyRegistry : public platform::Registry {
 public:
  explicit FaultyRegistry(std::shared_ptr<platform::MemoryRegistry> inner)
      : inner_(std::move(inner)) {}
  std::size_t calls = 0;
  std::size_t failing = 0;
  // The kind of each call: "open", "read", "write".
  std::vector<std::string> kinds;

  std::unique_ptr<platform::RegistryKey> OpenOrCreate(std::string_view path) override {
    if (Fails("open")) return nullptr;
    auto key = inner_->OpenOrCreate(path);
    return key ? std::make_unique<Key>(*this, std::move(key)) : nullptr;
  }

 private:
  class Key : public platform::RegistryKey {
   public:
    Key(FaultyRegistry& owner, std::unique_ptr<platform::RegistryKey> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    std::optional<platform::RegistryValue> Read(std::string_view name) override {
      if (owner_.Fails("read")) throw std::runtime_error("injected read failure");
      return inner_->Read(name);
    }
    void Write(std::string_view name, const platform::RegistryValue& value) override {
      if (owner_.Fails("write")) throw std::runtime_error("injected write failure");
      inner_->Write(name, value);
    }

   private:
    FaultyRegistry& owner_;
    std::unique_ptr<platform::RegistryKey> inner_;
  };
  bool Fails(const char* kind) {
    kinds.push_back(kind);
    return ++calls == failing;
  }
  std::shared_ptr<platform::MemoryRegistry> inner_;
};

TEST_F(CommandSweep, OptionsDialogSurvivesEverySettingsCallFailingInTurn) {
  registry->Set(host::kSettingsKey, host::kPathValue,
                platform::RegistryValue::Text("/opt/tabulo/"));
  auto faulty = std::make_shared<FaultyRegistry>(registry);
  platform::ScopedRegistry scoped(faulty);
  std::vector<std::string> kinds;
  // OK with a new scale; when the dialog stays open (a write failed and was
  // shown), Cancel.
  auto queueDialog = [&](const std::string& scale) {
    ui->QueueModal([scale](platform::ModalDriver& dialog) {
      dialog.as<host::TfrmOptions>().Edit1.Text = scale;
      if (!dialog.Close(platform::ModalResult::Ok)) dialog.Close(platform::ModalResult::Cancel);
    });
  };
  auto run = [&](std::size_t k) {
    ui->Clear();
    faulty->calls = 0;
    faulty->kinds.clear();
    faulty->failing = k;
    queueDialog("3");
    host::Options(1);
    kinds = faulty->kinds;
    return faulty->calls;
  };
  auto check = [&](std::size_t k) {
    EXPECT_EQ(ui->pendingModalScripts(), 0u);
    const std::vector<std::string> boxes = Boxes();
    if (k == 0 || kinds[k - 1] == "read") {
      // Reads fall back to their defaults silently.
      EXPECT_THAT(boxes, IsEmpty());
    } else if (kinds[k - 1] == "write") {
      // A failed write is shown, and the dialog stays open until cancelled.
      EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(ui->entries());
    } else {
      // A refused open: silent for the reads it was for, shown for the writes.
      EXPECT_LE(boxes.size(), 1u) << ::testing::PrintToString(ui->entries());
    }
    if (k == 0) return;
    faulty->failing = 0;
    ui->Clear();
    queueDialog("4");
    host::Options(1);
    EXPECT_THAT(Boxes(), IsEmpty());
    double scale = 0;
    const auto saved = registry->Get(host::kSettingsKey, host::kOutputScaleValue);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->data.size(), sizeof scale);
    std::memcpy(&scale, saved->data.data(), sizeof scale);
    EXPECT_EQ(scale, 4.0);
  };
  const SweepCounts counts = Sweep("Options(1) sweep", run, check);
  EXPECT_EQ(counts.survived, counts.injected);
}

}  // namespace
}  // namespace tabulo::reliability
