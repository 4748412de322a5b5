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
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "com_servers.h"
#include "drawing/application.h"
#include "host/about_form.h"
#include "host/options_form.h"
#include "spreadsheet/model/workbook.h"
#include "spreadsheet/objects/application.h"
#include "window_driver.h"
#include "window_watcher.h"

namespace tabulo::wintest {
namespace {

using OptionsFunction = void(__cdecl*)(DWORD code);

std::string outFolder;

// The window as the screen shows it, saved as a bottom-up 24-bit BMP.
// `settle`: give the window time to paint first (not while an export runs on).
void Capture(HWND window, const std::string& name, bool settle = true) {
  if (settle) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500);
  }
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

// The classes the stand-ins are served under for the export (test classes).
constexpr CLSID kDrawingClass = {
    0x6b1f7d3a, 0x2c4e, 0x4f1b, {0x9a, 0x51, 0x3e, 0x0d, 0x7c, 0x22, 0x81, 0x11}};
constexpr CLSID kSpreadsheetClass = {
    0x6b1f7d3a, 0x2c4e, 0x4f1b, {0x9a, 0x51, 0x3e, 0x0d, 0x7c, 0x22, 0x81, 0x12}};

// A price list long enough for the progress window to be seen at work.
void WritePriceList(const automation::Dispatch& sheet) {
  constexpr std::int32_t kRows = 80, kColumns = 6;
  for (std::int32_t r = 1; r <= kRows; ++r) {
    for (std::int32_t c = 1; c <= kColumns; ++c) {
      automation::Dispatch cell = sheet.get("cells").call("item", r, c);
      cell.put("value", r == 1 ? "Column " + std::to_string(c)
                               : std::to_string(r * 10 + c) + "." + std::to_string(c * 5));
      for (std::int32_t edge : {7, 8, 9, 10}) {
        cell.get("borders").call("Item", edge).put("LineStyle", 1);
      }
    }
  }
}

std::shared_ptr<spreadsheet::Application> PriceListSpreadsheet() {
  auto reader = [](const std::string&) {
    auto maker = std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook());
    WritePriceList(automation::Dispatch(automation::ObjectPtr(maker)).get("activesheet"));
    return maker->activeWorkbook();
  };
  return std::make_shared<spreadsheet::Application>(reader);
}

// The export's progress window, captured once its bar is past a third.
void CaptureExport(HMODULE library) {
  using ImportXlsFunction = void(__cdecl*)(double, double, double);
  auto ImportXls = reinterpret_cast<ImportXlsFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, "ImportXls")));
  if (!ImportXls) throw Abort("the library exports no ImportXls");
  windows_test::RegisterProgId(L"AutoCAD.Application", kDrawingClass);
  windows_test::RegisterProgId(L"Excel.Application", kSpreadsheetClass);
  windows_test::RunningObject acad(automation::ObjectPtr(drawing::MakeApplication()),
                                   kDrawingClass);
  windows_test::ServedClass excel(kSpreadsheetClass,
                                  [] { return automation::ObjectPtr(PriceListSpreadsheet()); });
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path workbook = std::filesystem::path(temp) / L"prices.xls";
  std::ofstream(workbook).put('\0');
  windows_test::WindowWatcher watcher(nullptr);  // answers the file dialog
  watcher.AnswerFileDialogWith(workbook.wstring());
  bool captured = false;
  WithDriver([&] { ImportXls(0, 0, 0); },
             [&](Driver& user) {
               HWND progress = user.WaitWindow("TfrmProgress", "Exporting", 30000);
               HWND bar = FindWindowExA(progress, nullptr, PROGRESS_CLASSA, nullptr);
               Driver::WaitUntil(
                   [&] {
                     DWORD_PTR position = 0;
                     SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_NORMAL, 1000, &position);
                     return position >= 35 || !IsWindow(progress);
                   },
                   30000);
               if (!IsWindow(progress)) throw Abort("the export ended before it could be seen");
               Capture(progress, "progress", false);
               captured = true;
             });
  if (!captured) RecordFailure("the progress window was not captured");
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
  if (!getenv("TABULO_SHOTS_EXPORT_ONLY"))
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
  if (!getenv("TABULO_SHOTS_EXPORT_ONLY"))
    WithDriver([&] { Options(4); },
               [&](Driver& user) {
                 HWND frame = user.WaitWindow("TabuloForm", "About");
                 Capture(frame, "about");
                 Driver::PressKey(user.Focus(), VK_ESCAPE);
               });
  if (!getenv("TABULO_SHOTS_DIALOGS_ONLY")) {
    try {
      CaptureExport(library);
    } catch (const std::exception& error) {
      RecordFailure(std::string("export: ") + error.what());
    }
  }
  const std::vector<std::string> failures = TakeFailures();
  for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
  FreeLibrary(library);
  CoUninitialize();
  return failures.empty() ? 0 : 1;
}
