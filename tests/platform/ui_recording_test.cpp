/*
 * Tests RecordingUi, which logs each UI call as a text entry and answers file dialogs and modal
 * forms from queued answers and scripts, along with CurrentUi and ScopedUi, which choose the UI
 * that the code talks to. ProbeForm logs every handler the UI invokes and can refuse OK, so the
 * tests can see the order of show and close calls and a close that is turned down. Without a
 * queued script a modal form closes as Cancel. Until a UI is installed, CurrentUi is a SilentUi
 * that shows nothing and answers every question with cancel or a default.
 */
#include "platform/ui_recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui_silent.h"

namespace tabulo::platform {
namespace {

using ::testing::ElementsAre;

// A form whose FormClose refuses OK a given number of times, recording handlers.
class ProbeForm : public ModalForm {
 public:
  std::string_view FormName() const override { return "Probe"; }
  void FormShow() override { calls.push_back("FormShow"); }
  // Refuses OK while refuseOk is above zero, counting down once per refusal; any other result is
  // accepted at once.
  bool FormClose(ModalResult result) override {
    calls.push_back("FormClose " + std::string(ModalResultName(result)));
    if (result == ModalResult::Ok && refuseOk > 0) {
      --refuseOk;
      return false;
    }
    return true;
  }
  // Key preview: Escape sets modalResult to Cancel, which the driver treats as a request to close.
  // Other keys change nothing.
  void FormKeyDown(int& key) override {
    if (key == kVkEscape) modalResult = ModalResult::Cancel;
  }

  int refuseOk = 0;
  std::vector<std::string> calls;
};

TEST(RecordingUi, RecordsCallsInOrder) {
  RecordingUi ui;
  ui.ErrorBox("Error occured when exporting to AutoCAD.");
  ui.PlainMessageBox("hello");
  {
    auto bar = ui.CreateProgressWindow("Exporting");
    bar->Show();
    bar->SetPosition(12);
    ui.ProcessMessages();
  }
  ui.ShellOpen("open", "C:\\x\\Tabulo.chm");
  ui.HtmlHelp("C:\\x\\Tabulo.chm", "options.htm");
  EXPECT_THAT(
      ui.entries(),
      ElementsAre("ErrorBox: Error occured when exporting to AutoCAD.", "MessageBox: hello",
                  "Progress: create Exporting", "Progress: show", "Progress: position 12",
                  "ProcessMessages", "Progress: destroy", "ShellOpen: open C:\\x\\Tabulo.chm",
                  "HtmlHelp: C:\\x\\Tabulo.chm options.htm"));
  // The prefix "Progress: p" picks out only the position entry, not create, show or destroy.
  EXPECT_THAT(ui.EntriesStartingWith("Progress: p"), ElementsAre("Progress: position 12"));
}

TEST(RecordingUi, FileDialogAnswersFromQueueThenCancels) {
  RecordingUi ui;
  ui.QueueFileDialogAnswer("/tmp/a.xls");
  // Answers come out in queue order. After the queued nullopt and once the queue is empty, every
  // dialog answers as cancelled.
  ui.QueueFileDialogAnswer(std::nullopt);
  EXPECT_EQ(ui.OpenFileDialog("Excel files(*.xls)|*.xls"), "/tmp/a.xls");
  EXPECT_EQ(ui.OpenFileDialog("x"), std::nullopt);
  EXPECT_EQ(ui.OpenFileDialog("x"), std::nullopt);
  EXPECT_EQ(ui.entries().front(), "OpenFileDialog: Excel files(*.xls)|*.xls");
}

TEST(RecordingUi, ModalWithoutScriptClosesAsCancel) {
  RecordingUi ui;
  ProbeForm form;
  // With no script, the form is shown and then closed with Cancel, and both steps are logged.
  EXPECT_EQ(ui.ShowModal(form), ModalResult::Cancel);
  EXPECT_THAT(form.calls, ElementsAre("FormShow", "FormClose Cancel"));
  EXPECT_THAT(ui.entries(), ElementsAre("ShowModal: Probe", "CloseModal: Probe Cancel"));
}

TEST(RecordingUi, RefusedCloseKeepsFormOpenUntilScriptClosesAgain) {
  RecordingUi ui;
  ProbeForm form;
  form.refuseOk = 1;
  ui.QueueModal([](ModalDriver& d) {
    // The first OK is refused, so the form stays open with modalResult still None. The second OK
    // is accepted, and the script is used up.
    EXPECT_FALSE(d.Close(ModalResult::Ok));
    EXPECT_FALSE(d.closed());
    EXPECT_EQ(d.form().modalResult, ModalResult::None);
    EXPECT_TRUE(d.Close(ModalResult::Ok));
  });
  EXPECT_EQ(ui.ShowModal(form), ModalResult::Ok);
  EXPECT_THAT(form.calls, ElementsAre("FormShow", "FormClose Ok", "FormClose Ok"));
  EXPECT_EQ(ui.entries().back(), "CloseModal: Probe Ok");
  EXPECT_EQ(ui.pendingModalScripts(), 0u);
}

TEST(RecordingUi, EscThroughKeyPreviewCloses) {
  RecordingUi ui;
  ProbeForm form;
  ui.QueueModal([](ModalDriver& d) {
    // PressKey returns whether the key closed the form: 'A' does not, Escape does, with the result
    // Cancel.
    EXPECT_FALSE(d.PressKey('A'));
    EXPECT_TRUE(d.PressKey(kVkEscape));
    EXPECT_EQ(d.result(), ModalResult::Cancel);
  });
  EXPECT_EQ(ui.ShowModal(form), ModalResult::Cancel);
  EXPECT_THAT(form.calls, ElementsAre("FormShow", "FormClose Cancel"));
}

TEST(RecordingUi, DecimalSeparatorIsSettable) {
  RecordingUi ui;
  // The separator defaults to '.'.
  EXPECT_EQ(ui.DecimalSeparator(), '.');
  ui.SetDecimalSeparator(',');
  EXPECT_EQ(ui.DecimalSeparator(), ',');
}

TEST(CurrentUi, SilentUntilInstalledAndRestoredByScope) {
  // The silent UI returns Cancel without calling any of the form's handlers.
  EXPECT_NE(dynamic_cast<SilentUi*>(&CurrentUi()), nullptr);
  ProbeForm form;
  EXPECT_EQ(CurrentUi().ShowModal(form), ModalResult::Cancel);
  EXPECT_TRUE(form.calls.empty());
  EXPECT_EQ(CurrentUi().OpenFileDialog("x"), std::nullopt);
  EXPECT_EQ(CurrentUi().DecimalSeparator(), '.');
  {
    auto recording = std::make_shared<RecordingUi>();
    // ScopedUi installs the recording UI only for this block, and the silent one is back
    // afterwards.
    ScopedUi scope(recording);
    CurrentUi().ErrorBox("x");
    EXPECT_THAT(recording->entries(), ElementsAre("ErrorBox: x"));
  }
  EXPECT_NE(dynamic_cast<SilentUi*>(&CurrentUi()), nullptr);
}

}  // namespace
}  // namespace tabulo::platform
