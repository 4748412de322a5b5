#include "gridmere/exports.h"

#include <exception>
#include <memory>

#include "automation/com/com_object.h"
#include "automation/com/com_ptr.h"
#include "export/import_xls.h"
#include "host/menu_command.h"
#include "host/options_command.h"
#include "host/win32/form_views_win32.h"
#include "load/fill_sheet.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/ui_win32.h"

namespace {

using tabulo::automation::com::ComPtr;
using tabulo::automation::com::WrapDispatch;

// The Windows backends, installed on the first call into the library (loading it
// does nothing observable).
void InstallBackends() {
  static const bool installed = [] {
    tabulo::platform::SetCurrentRegistry(std::make_shared<tabulo::platform::Win32Registry>());
    tabulo::platform::SetCurrentUi(
        std::make_shared<tabulo::platform::Win32Ui>(tabulo::host::ShowFormWindow));
    return true;
  }();
  (void)installed;
}

// Runs one command; whatever escapes it (an allocation failure included) ends
// here, at the boundary.
template <class Command>
void AtBoundary(Command&& command) noexcept {
  try {
    InstallBackends();
    command();
  } catch (...) {
  }
}

}  // namespace

extern "C" {

void __cdecl GridmereSetMenu() {
  AtBoundary([] { tabulo::host::InstallMenu(); });
}

void __cdecl GridmereFillSheet(IDispatch* excelApp, DWORD objectId) {
  // The caller's reference is borrowed; ours is released on every path.
  const auto held = ComPtr<IDispatch>::Share(excelApp);
  AtBoundary([&] { tabulo::load::FillSheet(WrapDispatch(held.get()), objectId); });
}

void __cdecl GridmereOptions(WORD code) {
  AtBoundary([&] { tabulo::host::Options(code); });
}

void __cdecl GridmereImportXls(double x, double y, double z) {
  AtBoundary([&] { tabulo::exporting::ImportXls(x, y, z); });
}

void __cdecl GridmereAppname(IDispatch* app) {
  const auto held = ComPtr<IDispatch>::Share(app);
  AtBoundary([&] { tabulo::host::appname(WrapDispatch(held.get())); });
}
}
