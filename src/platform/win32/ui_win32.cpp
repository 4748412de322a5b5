/*
 * Carries out the Ui interface on Windows. Message boxes, the file dialog and HTML Help are owned
 * by the modal dialog on screen if there is one, else by the host's main window. Forms go to the
 * FormShower given at construction. The progress window and the shell and help calls are handed to
 * their own Win32 helpers.
 */
#include "platform/win32/ui_win32.h"

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "automation/com/wide_text.h"
#include "platform/win32/host_window.h"
#include "platform/win32/modal_window_win32.h"
#include "platform/win32/progress_window_win32.h"
#include "platform/win32/shell_win32.h"

namespace tabulo::platform {
namespace {

using automation::com::Narrow;
using automation::com::Widen;

// Caption of the message boxes.
constexpr wchar_t kBoxCaption[] = L"Tabulo";

// The dialog on screen, when a form's handler asks; else the host's main window.
HWND Owner() {
  if (HWND dialog = ActiveModalWindow()) return dialog;
  return HostMainWindow();
}

void ShowBox(std::string_view text, UINT icon) {
  HWND owner = Owner();
  TopMostPause pause;
  // With no owner window the box is made task-modal, so the thread's windows stay blocked while it
  // is shown.
  MessageBoxW(owner, Widen(text).c_str(), kBoxCaption, MB_OK | icon | (owner ? 0 : MB_TASKMODAL));
}

// "Name|pattern|Name|pattern" as the dialog takes it: NUL-separated, NUL-NUL ended.
std::wstring FilterList(std::string_view filter) {
  // "Text|*.txt" becomes L"Text\0*.txt\0\0"; the two NULs pushed at the end close the list.
  std::wstring list = Widen(filter);
  for (wchar_t& c : list)
    if (c == L'|') c = L'\0';
  list.push_back(L'\0');
  list.push_back(L'\0');
  return list;
}

}  // namespace

void Win32Ui::ErrorBox(std::string_view text) {
  ShowBox(text, MB_ICONERROR);
}

void Win32Ui::PlainMessageBox(std::string_view text) {
  ShowBox(text, 0);
}

std::optional<std::string> Win32Ui::OpenFileDialog(std::string_view filter) {
  const std::wstring filters = FilterList(filter);
  // The dialog writes the chosen path into this buffer of 32768 wide characters. nFilterIndex 1
  // selects the first name/pattern pair.
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Owner();
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  // The host's working folder is left as it was.
  dialog.Flags =
      OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancel and dialog failure both give nothing; otherwise the result is the path up to its first
  // NUL.
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return Narrow(file.data());
}

std::unique_ptr<ProgressView> Win32Ui::CreateProgressWindow(std::string_view caption) {
  return CreateWin32ProgressWindow(caption);
}

void Win32Ui::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Handling stops at WM_QUIT, and any later messages stay in the queue.
    if (message.message == WM_QUIT) {
      // Left for the host's own message loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

ModalResult Win32Ui::ShowModal(ModalForm& form) {
  // Without a form shower, every form counts as cancelled.
  return showForm_ ? showForm_(form) : ModalResult::Cancel;
}

void Win32Ui::ShellOpen(std::string_view verb, std::string_view file) {
  ShellOpenFile(verb, file);
}

void Win32Ui::HtmlHelp(std::string_view file, std::string_view topic) {
  ShowHtmlHelp(Owner(), file, topic);
}

char Win32Ui::DecimalSeparator() const {
  wchar_t separator[8] = {};
  // Only the first character is used, and only if it is non-zero ASCII. A non-ASCII separator or a
  // failed lookup gives '.'.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[0] > 0 &&
      separator[0] < 0x80)
    return static_cast<char>(separator[0]);
  return '.';
}

}  // namespace tabulo::platform
