#include "platform/win32/shell_win32.h"

#include <shellapi.h>

#include <string>

namespace tabulo::platform {
namespace {

using HtmlHelpAFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

constexpr UINT kHhDisplayTopic = 0;

// Loaded from the system folder by full path, never from the host's folder or the
// current one, so no other hhctrl.ocx can stand in for it.
HtmlHelpAFunction LoadHtmlHelp() {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::string path = std::string(folder, length) + "\\hhctrl.ocx";
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return nullptr;
  return reinterpret_cast<HtmlHelpAFunction>(
      reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")));
}

}  // namespace

void ShowHtmlHelp(HWND owner, std::string_view file, std::string_view topic) {
  static const HtmlHelpAFunction htmlHelp = LoadHtmlHelp();
  if (!htmlHelp) return;
  const std::string fileText(file);
  const std::string topicText(topic);
  htmlHelp(owner, fileText.c_str(), kHhDisplayTopic,
           reinterpret_cast<DWORD_PTR>(topicText.c_str()));
}

void ShellOpenFile(std::string_view verb, std::string_view file) {
  const std::string verbText(verb);
  const std::string fileText(file);
  ShellExecuteA(nullptr, verbText.c_str(), fileText.c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace tabulo::platform
