// Takes the README's pictures of Gridmere.dll's windows: run by
// scripts/make-screenshots under Wine's virtual desktop (which draws the window
// frames) inside Xvfb. Each window is captured from the screen, frame included, as
// a 24-bit BMP that the script turns into PNG.
//
//   screenshot_tool --dll PATH --files FOLDER --out FOLDER
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "host/about_form.h"
#include "host/options_form.h"
#include "window_driver.h"

namespace tabulo::wintest {
namespace {

using OptionsFunction = void(__cdecl*)(DWORD code);

std::string outFolder;

// The window as the screen shows it, saved as a bottom-up 24-bit BMP.
void Capture(HWND window, const std::string& name) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(500);
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, old);

  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * height);
  GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
            DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(outFolder + "\\" + name + ".bmp", std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  std::printf("captured %s (%d x %d)\n", name.c_str(), width, height);
}

HWND ControlOf(HWND frame, std::span<const host::TControlLayout> controls, std::string_view name) {
  for (std::size_t row = 0; row < controls.size(); ++row) {
    if (controls[row].Name == name) return Driver::Control(frame, 100 + static_cast<int>(row));
  }
  throw Abort("no control " + std::string(name));
}

}  // namespace
}  // namespace tabulo::wintest

int main(int argc, char** argv) {
  using namespace tabulo::wintest;
  std::string dll, files;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--dll") dll = argv[i + 1];
    if (option == "--files") files = argv[i + 1];
    if (option == "--out") outFolder = argv[i + 1];
  }
  if (dll.empty() || files.empty() || outFolder.empty()) {
    std::fprintf(stderr, "usage: screenshot_tool --dll PATH --files FOLDER --out FOLDER\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HMODULE library = LoadLibraryA(dll.c_str());
  auto Options = library ? reinterpret_cast<OptionsFunction>(
                               reinterpret_cast<void*>(GetProcAddress(library, "Options")))
                         : nullptr;
  if (!Options) {
    std::fprintf(stderr, "cannot load Options from %s\n", dll.c_str());
    return 1;
  }
  settings::DeleteKey();
  settings::Write("Path", settings::Text(files));

  std::span<const tabulo::host::TControlLayout> options = tabulo::host::TfrmOptions::kControls;
  WithDriver([&] { Options(1); },
             [&](Driver& user) {
               HWND frame = user.WaitWindow("TabuloForm", "Options");
               Capture(frame, "options-color-mapping");
               Driver::ClickTab(ControlOf(frame, options, "PageControl1"), 1);
               Driver::WaitUntil([&] {
                 return IsWindowVisible(ControlOf(frame, options, "TabSheet2")) != FALSE;
               });
               Capture(frame, "options-scale");
               Driver::Click(ControlOf(frame, options, "Button4"));
             });
  WithDriver([&] { Options(4); },
             [&](Driver& user) {
               HWND frame = user.WaitWindow("TabuloForm", "About");
               Capture(frame, "about");
               Driver::PressKey(user.Focus(), VK_ESCAPE);
             });
  const std::vector<std::string> failures = TakeFailures();
  for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
  FreeLibrary(library);
  CoUninitialize();
  return failures.empty() ? 0 : 1;
}
