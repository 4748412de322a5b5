// A stand-in for HTML Help's hhctrl.ocx that records its calls instead of showing
// help. The dialog tests copy it over the system folder's hhctrl.ocx of their
// private Wine prefix and load it as native (WINEDLLOVERRIDES=hhctrl.ocx=n).
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string calls;

void Record(HWND owner, const std::string& file, UINT command, const std::string& data) {
  char ownerText[32];
  std::snprintf(ownerText, sizeof ownerText, "%p", static_cast<void*>(owner));
  calls += std::string(ownerText) + "|" + file + "|" + std::to_string(command) + "|" + data + "\n";
}

}  // namespace

extern "C" {

__declspec(dllexport) HWND WINAPI HtmlHelpA(HWND owner, LPCSTR file, UINT command, DWORD_PTR data) {
  // HH_DISPLAY_TOPIC (0) carries a topic name; other commands are recorded by number.
  std::string dataText;
  if (command == 0 && data) dataText = reinterpret_cast<const char*>(data);
  Record(owner, file ? file : "", command, dataText);
  return nullptr;
}

__declspec(dllexport) HWND WINAPI HtmlHelpW(HWND owner, LPCWSTR file, UINT command, DWORD_PTR) {
  Record(owner, "W:" + std::to_string(file ? lstrlenW(file) : 0), command, "W");
  return nullptr;
}

// One line per call: owner (%p), file, command, topic.
__declspec(dllexport) const char* RecordedHelpCalls() {
  return calls.c_str();
}

__declspec(dllexport) void ClearRecordedHelpCalls() {
  calls.clear();
}
}
