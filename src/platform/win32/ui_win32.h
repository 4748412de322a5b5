#pragma once
#include <functional>

#include "platform/ui.h"

namespace tabulo::platform {

// The Windows UI: message boxes owned by the host's main window where there is
// one (or the modal dialog on screen), the common file-open dialog, the progress window, the
// calling thread's message queue, the shell and HTML Help, the user's locale.
class Win32Ui : public Ui {
 public:
  // Shows a form as its Win32 dialog; the views live above this layer (host).
  using FormShower = std::function<ModalResult(ModalForm&)>;
  explicit Win32Ui(FormShower showForm) : showForm_(std::move(showForm)) {}

  void ErrorBox(std::string_view text) override;
  void PlainMessageBox(std::string_view text) override;
  std::optional<std::string> OpenFileDialog(std::string_view filter) override;
  std::unique_ptr<ProgressView> CreateProgressWindow(std::string_view caption) override;
  void ProcessMessages() override;
  ModalResult ShowModal(ModalForm& form) override;
  void ShellOpen(std::string_view verb, std::string_view file) override;
  void HtmlHelp(std::string_view file, std::string_view topic) override;
  char DecimalSeparator() const override;

 private:
  FormShower showForm_;
};

}  // namespace tabulo::platform
